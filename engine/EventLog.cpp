#include "engine/EventLog.h"

#include <array>
#include <cmath>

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

EventLog::EventLog(const Time& time, const std::filesystem::path& file) : time_(&time), path_(file) {
    if (path_.empty()) return;
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    out_ = std::fopen(path_.c_str(), "ab");
    if (!out_) std::fprintf(stderr, "%s: cannot open the event log for appending\n", path_.c_str());
    line_.reserve(256);
}

EventLog::~EventLog() {
    if (out_) std::fclose(out_);
}

double EventLog::stamp() const { return std::round(time_->time * 1000.0) / 1000.0; }

void EventLog::append(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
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
