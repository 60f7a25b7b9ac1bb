#pragma once
// Integer, float and string keys that outlive the run, kept in an SQLite file in the data folder.
// Every key is also held in memory (the store is tens of keys): reads come from there, and writing
// the value a key already holds (same type, same value, floats by their bits) costs nothing.
//
// When a write is safe on the disk (from a crash of the game; a power cut may lose the last ones):
//   inside a frame, between beginFrame() and endFrame() (Engine::runFrame brackets every frame),
//     the frame's writes are one transaction committed by endFrame(): a crash in the middle of a
//     frame loses that frame's writes and keeps those of every earlier frame;
//   outside a frame (start-up, handlers run between frames such as quit, tools, tests) before the
//     write returns.
// flush() and the destructor commit an open frame's writes first.
// Another program may change the file while the game runs (`floatpark prefs set`): the store sees
// it at the next beginFrame(), and outside a frame at the next call.
//
// A key holds one type at a time: writing another type replaces it, and reading it as a different
// type gives the default, as PlayerPrefs-style stores do. Rows another program wrote with a type
// the store does not know are not read, but delete and delete-all still remove them.
// A file that is damaged, unreadable or not a database is renamed aside (see moveAside in
// DataFolder.h), reported through `warning`, and replaced by an empty store: never silently lost.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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

    ~PreferenceStore();  // commits an open frame's writes
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Starts a frame (an open one is ended first): takes in what other programs committed since.
    void beginFrame();
    // Commits the frame's writes. False when they could not be saved: they are then undone, reads
    // give what the file holds, lastError says why and one warning line naming the file goes to stderr.
    bool endFrame();
    bool inFrame() const { return inFrame_; }

    bool hasKey(std::string_view key) const;
    std::optional<Type> typeOf(std::string_view key) const;  // nullopt when absent
    int getInt(std::string_view key, int def = 0) const;              // def when absent or not an Int
    float getFloat(std::string_view key, float def = 0) const;        // def when absent or not a Float
    std::string getString(std::string_view key, std::string def = {}) const;  // def when absent or not a String

    // Writes are read back at once. They return false (see lastError) when the store could not write,
    // e.g. a full disk, as far as that shows before the commit; a frame's commit reports in endFrame().
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);  // read back as exactly the same float
    bool setString(std::string_view key, std::string_view value);
    bool deleteKey(std::string_view key);  // true also when the key was absent
    bool deleteAll();
    bool flush();  // commits an open frame's writes, then checkpoints the log into the main file

    std::vector<Entry> list() const;  // every key, sorted by key (byte order)

    const std::filesystem::path& file() const { return file_; }  // empty for a store in memory
    const std::string& lastError() const { return lastError_; }  // of the last failed call

private:
    struct Statements;
    // One row as stored; `type` is the file's number, kept even when unknown so deletes still see it.
    struct Row {
        int type = 0;
        std::int64_t ival = 0;
        float fval = 0;
        std::string sval;
    };
    using Rows = std::map<std::string, Row, std::less<>>;
    using LogHeader = std::array<std::uint32_t, 12>;

    PreferenceStore(sqlite3* db, std::unique_ptr<Statements> statements, std::filesystem::path file);
    static sqlite3* openDatabase(const std::string& name, std::unique_ptr<Statements>& statements,
                                 std::string& why, int& code);
    static std::string valueText(const Row& row);  // as list() shows it
    const Row* find(std::string_view key) const;    // null when absent
    bool put(std::string_view key, const Row& value, std::string_view sval);  // a String's value in sval
    bool write(sqlite3_stmt* statement);
    bool commit();
    void catchUp() const;
    bool reload() const;
    bool readDataVersion(std::int64_t& out) const;
    LogHeader readLogHeader() const;
    bool fail(const char* action, const std::string& why) const;

    sqlite3* db_;
    std::unique_ptr<Statements> st_;
    std::filesystem::path file_;
    mutable std::string lastError_;

    // What the file held at the last look, plus this connection's own writes since.
    mutable Rows rows_;
    mutable bool otherRows_ = false;       // rows whose key another program stored as other than text
    mutable std::vector<Entry> blobKeyed_;  // of those, the ones list() shows (after the text keys)
    mutable bool stale_ = false;            // a reload failed: try again at the next look
    mutable std::int64_t dataVersion_ = 0;  // PRAGMA data_version at the last look
    mutable LogHeader seenHeader_{};        // the log index header at the last look
    const volatile std::uint32_t* logIndex_ = nullptr;  // the mapped log index (-shm), null if none

    bool inFrame_ = false;
    bool inTransaction_ = false;  // a frame's transaction, opened at its first real write
};

}  // namespace eng
