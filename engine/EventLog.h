#pragma once
// The event log: one JSON object per line with `t` (game seconds since the run started) and `type`.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

struct Time;

// Appending keeps the file whole and bounded:
//   a last line torn by a crash is closed with a line end first, so the next line stays its own;
//   a regular file that reaches `rotateBytes` (8 MiB, about ten hours of play) is renamed to
//     "<stem>.1<ext>" (events.1.jsonl, replacing an older one) and a fresh file started;
//   a write that fails (a full disk) is reported once a run on standard error; the run goes on and
//     the log takes up again, on a fresh line, when writes succeed. A FIFO without a reader is not
//     waited for.
class EventLog {
public:
    static constexpr std::uint64_t kRotateBytes = 8u << 20;

    EventLog(const Time& time, const std::filesystem::path& file, std::uint64_t rotateBytes = kRotateBytes);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Appends {"t":..., "type": type, ...fields} and flushes, so a crash keeps every line.
    void write(const std::string& type, nlohmann::json fields = nlohmann::json::object());

    // A field whose value is text, for the common lines such as {"clip": name}.
    struct TextField {
        std::string_view key;
        std::string_view value;
    };
    // The same line as the json form, written from a kept buffer: a sound played every frame costs
    // no allocation. A braced list of text pairs, write("sound", {{"clip", name}}), picks this form
    // (an initializer list is preferred over the json conversion); lists with numbers or flags still
    // take the json form. Keys come out sorted, like the json form's.
    void write(const std::string& type, std::initializer_list<TextField> fields);

    const std::filesystem::path& file() const { return path_; }
    bool ok() const { return out_ != nullptr; }

    // Where a full log goes: "<stem>.1<ext>" beside it.
    static std::filesystem::path rotatedFile(const std::filesystem::path& file);

private:
    bool openFile();
    void rotate();
    void append(std::string_view text);
    double stamp() const;

    const Time* time_;
    std::filesystem::path path_;
    std::FILE* out_ = nullptr;
    std::uint64_t rotateBytes_;
    std::uint64_t bytes_ = 0;    // the size of a regular log file so far
    bool regular_ = false;       // only a regular file is rotated (not /dev/null, not a pipe)
    bool writeFailed_ = false;   // a failed write was reported (once a run)
    bool tornLine_ = false;      // a failed write left part of a line in the file
    std::string line_;  // the line being written; keeps its storage from one line to the next
};

}  // namespace eng
