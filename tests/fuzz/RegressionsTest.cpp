// Inputs the fuzzers found harmful, and the seeds they start from, replayed through the same
// entry functions the fuzz executables call (fuzz/FuzzTargets.h), here without libFuzzer: each
// must be read without a crash and with every reader's promise kept.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzTargets.h"
#include "tests/CaseName.h"

namespace fs = std::filesystem;

namespace {

struct Input {
    std::string target;
    std::string kind;  // "regressions" or "corpus"
    fs::path file;
};

// Builds the case list from the disk, one case for each file in the folder of a kind and target
// under fuzz. A target without such a folder adds no cases, and subfolders and .keep files are
// left out.
std::vector<Input> inputs() {
    std::vector<Input> all;
    const fs::path root = fs::path(FP_SOURCE_DIR) / "fuzz";
    for (const fpfuzz::Target& t : fpfuzz::targets())
        for (const char* kind : {"regressions", "corpus"}) {
            const fs::path folder = root / kind / t.name;
            if (!fs::is_directory(folder)) continue;
            std::vector<fs::path> files;
            for (const fs::directory_entry& e : fs::directory_iterator(folder))
                if (e.is_regular_file() && e.path().filename() != ".keep") files.push_back(e.path());
            // Directory iteration has no defined order, so sorting keeps the cases in the same
            // order from run to run.
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files) all.push_back({std::string(t.name), kind, f});
        }
    return all;
}

// GoogleTest finds this through Input's namespace and prints the path for a failing case.
void PrintTo(const Input& in, std::ostream* os) { *os << in.file.string(); }

class FuzzInputs : public ::testing::TestWithParam<Input> {};

TEST_P(FuzzInputs, ReadWithoutACrashAndKeepTheReadersPromises) {
    const Input& in = GetParam();
    const fpfuzz::Target* target = fpfuzz::findTarget(in.target);
    ASSERT_NE(target, nullptr);
    std::ifstream file(in.file, std::ios::binary);
    ASSERT_TRUE(file) << in.file;
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An empty string means the input passed; any other text appears in the failure message.
    EXPECT_EQ(target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "") << in.file;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzInputs, ::testing::ValuesIn(inputs()),
                         [](const ::testing::TestParamInfo<Input>& info) {
                             // Test names must be unique within the suite, and the same file name
                             // may occur in several folders, so the target and kind are part of
                             // the name.
                             return fptest::caseName(info.param.target + " " + info.param.kind + " " +
                                                     info.param.file.filename().string());
                         });

}  // namespace
