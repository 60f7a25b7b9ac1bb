// A stored integer beyond int's range (written by another program or an older build) reads as the
// nearest end, with a line on standard error, and the game goes on.
#include <climits>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

TEST(PreferenceStoreRange, AnIntegerBeyondIntReadsAsTheNearestEndAndSaysSo) {
    const fs::path dir = fs::temp_directory_path() / ("fp-prefs-range-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "prefs.sqlite";
    std::string warning;
    {
        // The block closes this store before the raw connection opens. Its two rows must exist
        // first, since an UPDATE that matches no row still succeeds and would change nothing.
        auto store = eng::PreferenceStore::open(file, &warning);
        ASSERT_TRUE(store->setInt("playerMoney", 1));
        ASSERT_TRUE(store->setInt("debt", 1));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // 1099511627776 is 2 to the 40th: it fits SQLite's 64-bit integers but lies far above
    // 2147483647, and its negative lies as far below INT_MIN, so both ends are tried.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE kv SET ival = 1099511627776 WHERE key = 'playerMoney';"
                           "UPDATE kv SET ival = -1099511627776 WHERE key = 'debt';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ::testing::internal::CaptureStderr();
    // Opened after the capture begins, so the message is caught whether opening or reading prints
    // it.
    auto store = eng::PreferenceStore::open(file, &warning);
    const int money = store->getInt("playerMoney");
    const int debt = store->getInt("debt");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(money, INT_MAX);
    EXPECT_EQ(debt, INT_MIN);
    EXPECT_NE(err.find("playerMoney holds 1099511627776"), std::string::npos) << err;
    EXPECT_NE(err.find("read as 2147483647"), std::string::npos) << err;
    store.reset();
    // A store moved aside as damaged would leave a file with that word in its name here.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << "a large number is no damage";
    fs::remove_all(dir);
}

}  // namespace
