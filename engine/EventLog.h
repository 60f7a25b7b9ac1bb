#pragma once
// The event log: one JSON object per line with `t` (game seconds since the run started) and `type`.
#include <cstdio>
#include <filesystem>
#include <string>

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
    const std::filesystem::path& file() const { return path_; }
    bool ok() const { return out_ != nullptr; }

private:
    const Time* time_;
    std::filesystem::path path_;
    std::FILE* out_ = nullptr;
};

}  // namespace eng
