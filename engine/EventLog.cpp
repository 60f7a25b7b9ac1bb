#include "engine/EventLog.h"

#include <cmath>

#include "engine/Time.h"

namespace eng {

EventLog::EventLog(const Time& time, const std::filesystem::path& file) : time_(&time), path_(file) {
    if (path_.empty()) return;
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    out_ = std::fopen(path_.c_str(), "ab");
    if (!out_) std::fprintf(stderr, "%s: cannot open the event log for appending\n", path_.c_str());
}

EventLog::~EventLog() {
    if (out_) std::fclose(out_);
}

void EventLog::write(const std::string& type, nlohmann::json fields) {
    if (!out_) return;
    nlohmann::json line = nlohmann::json::object();
    line["t"] = std::round(time_->time * 1000.0) / 1000.0;
    line["type"] = type;
    for (auto& [k, v] : fields.items()) line[k] = v;
    std::string text = line.dump();
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
}

}  // namespace eng
