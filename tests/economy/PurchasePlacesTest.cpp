#include <gtest/gtest.h>

#include <string>

#include "tests/cli/CliRun.h"

namespace {

using clitest::readText;
using clitest::writeText;
namespace fs = std::filesystem;

// Two pay-in zones would share their paid amount if their positions gave the same text; the level
// scene that places them so is refused like any other broken content file.
class PurchasePlaces : public clitest::CliFixture {
protected:
    // A first scene with two pay-in zones; the second at `secondAt` (a JSON position).
    fs::path content(const std::string& secondAt) const {
        const fs::path dir = root / "content";
        fs::create_directories(dir / "scenes");
        writeText(dir / "buildlist.json", R"(["Intro"])");
        writeText(dir / "scenes/Intro.json", R"({"objects": [
            {"name": "Shop", "children": [
                {"name": "SlideZone", "tag": "Purchase", "position": [2.0, 0, 3.04],
                 "components": [{"type": "Purchase", "price": 25}]}]},
            {"name": "PumpZone", "tag": "Purchase", "active": false, "position": )" + secondAt + R"(,
             "components": [{"type": "Purchase", "price": 50}]}]})");
        return dir;
    }
};

TEST_F(PurchasePlaces, TwoZonesAtTheSamePositionTextStopTheRunNamingTheFileAndBothZones) {
    // 3.04 and 2.96 both read "3.0": the zones would share "(2.0, 0.0, 3.0)PaidCoin".
    auto r = run({"--headless", "--seconds", "1", "--data-dir", data.string(), "--content",
                  content("[2.0, 0, 2.96]").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Intro.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/Shop/SlideZone"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/PumpZone"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(2.0, 0.0, 3.0)"), std::string::npos) << r.err;
}

TEST_F(PurchasePlaces, ZonesAtDifferentPositionTextsLoad) {
    auto r = run({"--headless", "--seconds", "1", "--data-dir", data.string(), "--content",
                  content("[2.0, 0, 3.1]").string()});
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
