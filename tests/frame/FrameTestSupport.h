#pragma once
// Shared helpers of the frame tests: a fresh data folder per test, an engine on it with the
// frame's components registered, and the event log read back as JSON.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/World.h"
#include "frame/FrameComponents.h"
#include "frame/GameManager.h"

namespace fptest {

namespace fs = std::filesystem;

// A folder of its own for the running test, removed when it goes.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& suffix = "data") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path = fs::temp_directory_path() / ("fp-frame-" + std::to_string(::getpid()) + "-" + name + "-" + suffix);
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}

inline std::vector<nlohmann::json> readEvents(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The events of one type, in order.
inline std::vector<nlohmann::json> eventsOfType(const fs::path& file, const std::string& type) {
    std::vector<nlohmann::json> out;
    for (auto& e : readEvents(file))
        if (e["type"] == type) out.push_back(e);
    return out;
}

inline eng::EngineConfig configFor(const TempDir& dir, std::string cohort = "") {
    eng::EngineConfig cfg;
    cfg.dataDir = dir.path;
    cfg.memoryPrefs = true;
    cfg.cohort = std::move(cohort);
    return cfg;
}

// An engine on the test's own data folder, with the frame's components registered (no interstitial
// pacing unless a test adds it).
struct FrameEngine {
    TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    explicit FrameEngine(std::string cohort = "", eng::EngineConfig base = {}) {
        eng::EngineConfig cfg = base;
        cfg.dataDir = dir.path;
        cfg.memoryPrefs = true;
        cfg.cohort = std::move(cohort);
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        // A frame's game time is capped at what its physics steps cover: room for the long frames
        // (up to 2.56 s) these tests take to move the clock on quickly.
        engine->time().maxStepsPerFrame = 128;
        fp::registerFrameComponents(engine->registry());
    }
    ~FrameEngine() { engine.reset(); }
    eng::World& world() { return engine->world(); }
    fs::path eventsFile() const { return dir.path / "events.jsonl"; }
    // Frames of `seconds` each.
    void frames(int n, float seconds) {
        for (int i = 0; i < n; ++i) engine->runFrame(seconds);
    }
};

}  // namespace fptest
