#pragma once
// The event log: one JSON object per line with `t` (game seconds since the run started) and `type`.
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

struct Time;

class EventLog {
public:
    EventLog(const Time& time, const std::filesystem::path& file);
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

private:
    void append(std::string_view text);
    double stamp() const;

    const Time* time_;
    std::filesystem::path path_;
    std::FILE* out_ = nullptr;
    std::string line_;  // the line being written; keeps its storage from one line to the next
};

}  // namespace eng
