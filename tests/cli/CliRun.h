#pragma once
// Runs the built `floatpark` binary as a user would and collects what it says. Each fixture gets a
// fresh temporary folder; the child's XDG_DATA_HOME and HOME point into it, so a run that forgets
// --data-dir never touches the real data folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

extern char** environ;

namespace clitest {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

class CliFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root = fs::temp_directory_path() / ("fp-cli-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root);
        fs::create_directories(root / "home");
        data = root / "data";
    }
    void TearDown() override { fs::remove_all(root); }

    RunResult run(const std::vector<std::string>& args) const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("XDG_DATA_HOME=", 0) == 0 || v.rfind("HOME=", 0) == 0) continue;
            env.push_back(v);
        }
        env.push_back("XDG_DATA_HOME=" + (root / "xdg").string());
        env.push_back("HOME=" + (root / "home").string());
        std::vector<char*> envp;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);

        std::vector<std::string> all = {FP_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);

        const fs::path outFile = root / "stdout.txt", errFile = root / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        RunResult r;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << FP_BINARY;
            return r;
        }
        int st = 0;
        waitpid(pid, &st, 0);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.out = readText(outFile);
        r.err = readText(errFile);
        return r;
    }

    // Starts floatpark with `args` without waiting for it; its output goes to `name`.out and
    // `name`.err in the test's folder. -1 when it cannot start.
    pid_t start(const std::vector<std::string>& args, const std::string& name) const {
        std::vector<std::string> all = {FP_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = (root / (name + ".out")).string(), err = (root / (name + ".err")).string();
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }

    // Every line of the data folder's event log whose "type" is `type` (all lines for ""), parsed.
    std::vector<nlohmann::json> events(const std::string& type = "") const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(readText(data / "events.jsonl"));
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
            if (!j.is_discarded() && (type.empty() || j.value("type", "") == type)) lines.push_back(j);
        }
        return lines;
    }

    fs::path root;
    fs::path data;
};

}  // namespace clitest
