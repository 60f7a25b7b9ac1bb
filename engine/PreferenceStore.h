#pragma once
// Integer, float and string keys that outlive the run, kept in an SQLite file in the data folder.
// Every write is its own committed transaction, so it is on the disk (safe from a crash of the
// game) before the call returns and thus before the next frame; flush() also folds the write-ahead
// log into the main file. A key holds one type at a time: writing another type replaces it, and
// reading it as a different type gives the default, as PlayerPrefs-style stores do.
// A file that is damaged, unreadable or not a database is renamed aside (see moveAside in
// DataFolder.h), reported through `warning`, and replaced by an empty store: never silently lost.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PreferenceStore {
public:
    enum class Type : int { Int = 0, Float = 1, String = 2 };  // stored in the file as these numbers
    struct Entry {
        std::string key;
        Type type;
        std::string value;  // as text: decimal integer, shortest round-trip float, or the string itself
        bool operator==(const Entry&) const = default;
    };

    // The store in `file` (created with its folder if missing). Never null and never throws: a file
    // that cannot be used is moved aside and a fresh one made; if even that fails the store lives in
    // memory for this run. `warning` (if given) is set to a message naming the file and what was
    // wrong whenever the stored preferences could not be used as they were, else cleared.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file, std::string* warning);
    // A store that lives in memory only (tests, or when the data folder cannot be written).
    static std::unique_ptr<PreferenceStore> openInMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool hasKey(std::string_view key) const;
    std::optional<Type> typeOf(std::string_view key) const;  // nullopt when absent
    int getInt(std::string_view key, int def = 0) const;              // def when absent or not an Int
    float getFloat(std::string_view key, float def = 0) const;        // def when absent or not a Float
    std::string getString(std::string_view key, std::string def = {}) const;  // def when absent or not a String

    // Writes return false (see lastError) when the store could not write, e.g. a full disk.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);  // read back as exactly the same float
    bool setString(std::string_view key, std::string_view value);
    bool deleteKey(std::string_view key);  // true also when the key was absent
    bool deleteAll();
    bool flush();  // writes are already durable; this also checkpoints the log into the main file

    std::vector<Entry> list() const;  // every key, sorted by key (byte order)

    const std::filesystem::path& file() const { return file_; }  // empty for a store in memory
    const std::string& lastError() const { return lastError_; }  // of the last failed call

private:
    struct Statements;
    PreferenceStore(sqlite3* db, std::unique_ptr<Statements> statements, std::filesystem::path file);
    static sqlite3* openDatabase(const std::string& name, std::unique_ptr<Statements>& statements,
                                 std::string& why, int& code);
    bool write(sqlite3_stmt* statement);
    bool fail(const char* action) const;

    sqlite3* db_;
    std::unique_ptr<Statements> st_;
    std::filesystem::path file_;
    mutable std::string lastError_;
};

}  // namespace eng
