#include "engine/EventLog.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Time.h"

namespace eng {

namespace {

// Text the json form writes as it is, between quotes: printable ASCII without quote or backslash.
// Anything else (escapes, UTF-8 to check) goes through the json form.
bool plain(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    return true;
}

// The fields of one line in the order the json form writes them (its keys sorted).
constexpr std::size_t kMaxTextFields = 8;

}  // namespace

EventLog::EventLog(const Time& time, const std::filesystem::path& file, std::uint64_t rotateBytes)
    : time_(&time), path_(file), rotateBytes_(rotateBytes) {
    if (path_.empty()) return;
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    if (!openFile()) return;
    if (regular_ && bytes_ >= rotateBytes_) rotate();
    line_.reserve(256);
}

bool EventLog::openFile() {
    // Non-blocking only for the open: a FIFO with no reader fails at once (ENXIO) instead of hanging.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot open the event log for appending: %s\n", path_.c_str(), std::strerror(errno));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat st;
    regular_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bytes_ = regular_ ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (regular_ && bytes_ > 0) {
        // A crash in the middle of a line left it open: end it, so that it alone is lost.
        char last = '\n';
        const int rd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (rd >= 0) {
            if (::pread(rd, &last, 1, static_cast<off_t>(bytes_ - 1)) != 1) last = '\n';
            ::close(rd);
        }
        if (last != '\n' && ::write(fd, "\n", 1) == 1) ++bytes_;
    }
    out_ = ::fdopen(fd, "ab");
    if (!out_) {
        ::close(fd);
        std::fprintf(stderr, "%s: cannot open the event log for appending\n", path_.c_str());
        return false;
    }
    // Each line goes out whole with one write; a failed one leaves nothing behind in a buffer.
    std::setvbuf(out_, nullptr, _IONBF, 0);
    return true;
}

std::filesystem::path EventLog::rotatedFile(const std::filesystem::path& file) {
    std::filesystem::path name = file.stem();
    name += ".1";
    name += file.extension();
    return file.parent_path() / name;
}

void EventLog::rotate() {
    std::fclose(out_);
    out_ = nullptr;
    std::error_code ec;
    std::filesystem::rename(path_, rotatedFile(path_), ec);
    if (ec)
        std::fprintf(stderr, "%s: cannot rotate the event log to %s: %s\n", path_.c_str(),
                     rotatedFile(path_).c_str(), ec.message().c_str());
    // When the rename failed the old file is appended to again: lines go on being kept.
    openFile();
}

EventLog::~EventLog() {
    if (out_) std::fclose(out_);
}

double EventLog::stamp() const { return std::round(time_->time * 1000.0) / 1000.0; }

void EventLog::append(std::string_view text) {
    // After a line that reached the file only in part, the next one starts on a line of its own.
    if (tornLine_ && ::write(::fileno(out_), "\n", 1) == 1) {
        tornLine_ = false;
        ++bytes_;
    }
    errno = 0;
    const bool written = !tornLine_ && std::fwrite(text.data(), 1, text.size(), out_) == text.size();
    const bool flushed = std::fflush(out_) == 0;
    if (!written || !flushed) {
        if (!writeFailed_)
            std::fprintf(stderr, "%s: cannot write to the event log (%s); later events may be lost\n",
                         path_.c_str(), errno ? std::strerror(errno) : "write failed");
        writeFailed_ = true;
        std::clearerr(out_);
        if (regular_) {
            struct stat st;
            if (::fstat(::fileno(out_), &st) == 0 && static_cast<std::uint64_t>(st.st_size) != bytes_) {
                bytes_ = static_cast<std::uint64_t>(st.st_size);
                tornLine_ = true;
            }
        }
        return;
    }
    bytes_ += text.size();
    if (regular_ && bytes_ >= rotateBytes_) rotate();
}

void EventLog::write(const std::string& type, nlohmann::json fields) {
    if (!out_) return;
    nlohmann::json line = nlohmann::json::object();
    line["t"] = stamp();
    line["type"] = type;
    for (auto& [k, v] : fields.items()) line[k] = v;
    std::string text = line.dump();
    text.push_back('\n');
    append(text);
}

void EventLog::write(const std::string& type, std::initializer_list<TextField> fields) {
    if (!out_) return;
    // Lines the fast form cannot match byte for byte (text to escape, a field named like the fixed
    // ones, a repeated key, many fields) take the json form, which decides those cases.
    bool fast = plain(type) && fields.size() <= kMaxTextFields;
    for (auto f = fields.begin(); fast && f != fields.end(); ++f) {
        if (!plain(f->key) || !plain(f->value) || f->key == "t" || f->key == "type") fast = false;
        for (auto g = fields.begin(); fast && g != f; ++g)
            if (g->key == f->key) fast = false;
    }
    if (!fast) {
        nlohmann::json j = nlohmann::json::object();
        for (const TextField& f : fields) j[std::string(f.key)] = std::string(f.value);
        write(type, std::move(j));
        return;
    }
    // "t" and "type" take their sorted places among the fields; "t" holds a number.
    struct Entry {
        std::string_view key;
        std::string_view text;
        bool number = false;
    };
    std::array<char, 64> number{};
    const double t = stamp();
    std::string_view tText = "null";  // what the json form writes for a time that is not finite
    if (std::isfinite(t)) {
        char* end = nlohmann::detail::to_chars(number.data(), number.data() + number.size(), t);
        tText = std::string_view(number.data(), static_cast<std::size_t>(end - number.data()));
    }
    std::array<Entry, kMaxTextFields + 2> entries;
    std::size_t n = 0;
    entries[n++] = {"t", tText, true};
    entries[n++] = {"type", type, false};
    for (const TextField& f : fields) entries[n++] = {f.key, f.value, false};
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t k = i; k > 0 && entries[k].key < entries[k - 1].key; --k) std::swap(entries[k], entries[k - 1]);
    line_.clear();
    line_.push_back('{');
    for (std::size_t i = 0; i < n; ++i) {
        if (i) line_.push_back(',');
        line_.push_back('"');
        line_.append(entries[i].key);
        line_.append("\":");
        if (!entries[i].number) line_.push_back('"');
        line_.append(entries[i].text);
        if (!entries[i].number) line_.push_back('"');
    }
    line_.append("}\n");
    append(line_);
}

}  // namespace eng
