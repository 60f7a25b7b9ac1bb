#include "engine/PreferenceStore.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <climits>
#include <system_error>

#include <sqlite3.h>

#include "engine/DataFolder.h"

namespace eng {

namespace fs = std::filesystem;

// The prepared statements, made once when the store opens and reused by every call, so a
// write costs no parsing and no allocation beyond SQLite's own page cache.
struct PreferenceStore::Statements {
    sqlite3_stmt* get = nullptr;     // ?1 key -> type, ival, fval, sval
    sqlite3_stmt* put = nullptr;     // ?1 key, ?2 type, ?3 ival (a Float's bits), ?4 fval, ?5 sval
    sqlite3_stmt* remove = nullptr;  // ?1 key
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* all = nullptr;     // key, type, ival, fval, sval by key

    ~Statements() {
        for (sqlite3_stmt* s : {get, put, remove, clear, all}) sqlite3_finalize(s);
    }
};

namespace {

// type is PreferenceStore::Type; an Int lives in ival, a Float in fval with its 32 bits in ival,
// a String in sval.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)";

// Resets a statement when the call that used it returns, whatever the way out; the bindings go
// too, since they point into the caller's strings.
struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// An empty string_view may have no data pointer; SQLite would bind that as NULL, not as "".
void bindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* s, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

bool exec(sqlite3* db, const char* sql, std::string& why, int& code) {
    code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    why = sqlite3_errmsg(db);
    return false;
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt*& out, std::string& why, int& code) {
    code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr);
    if (code == SQLITE_OK) return true;
    why = sqlite3_errmsg(db);
    return false;
}

// Reads every page's structure; a file whose header is fine but whose pages are not shows here.
bool quickCheck(sqlite3* db, std::string& why, int& code) {
    sqlite3_stmt* s = nullptr;
    if (!prepare(db, "PRAGMA quick_check(1)", s, why, code)) return false;
    code = sqlite3_step(s);
    bool ok = false;
    if (code == SQLITE_ROW) {
        std::string result = columnText(s, 0);
        ok = result == "ok";
        if (!ok) {
            why = "integrity check: " + result;
            code = SQLITE_CORRUPT;
        } else {
            code = SQLITE_OK;
        }
    } else {
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
    return ok;
}

// A Float row: its bits when present, else the REAL some other program wrote (a float's value held
// in a double narrows back exactly).
float storedFloat(sqlite3_stmt* s, int bitsColumn, int realColumn) {
    if (sqlite3_column_type(s, bitsColumn) == SQLITE_INTEGER)
        return std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(s, bitsColumn)));
    return static_cast<float>(sqlite3_column_double(s, realColumn));
}

bool isBusy(int code) { return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED; }

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(fs::path p, const char* suffix) {
    p += suffix;
    return p;
}

// Sets the damaged file aside together with its journal and log (a stale log left beside a fresh
// file would be replayed into it). Returns the new path of the main file, empty on failure.
fs::path moveDamagedAside(const fs::path& file, std::string& error) {
    fs::path aside = moveAside(file, &error);
    if (aside.empty()) return aside;
    std::error_code ec;
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path companion = withSuffix(file, suffix);
        if (pathExists(companion)) fs::rename(companion, withSuffix(aside, suffix), ec);
    }
    fs::remove(withSuffix(file, "-shm"), ec);  // only an index of the log, rebuilt on demand
    return aside;
}

}  // namespace

PreferenceStore::PreferenceStore(sqlite3* db, std::unique_ptr<Statements> statements, fs::path file)
    : db_(db), st_(std::move(statements)), file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() {
    st_.reset();  // statements must go before their connection
    sqlite3_close_v2(db_);
}

sqlite3* PreferenceStore::openDatabase(const std::string& name, std::unique_ptr<Statements>& statements,
                                       std::string& why, int& code) {
    sqlite3* db = nullptr;
    code = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto failed = [&]() -> sqlite3* {
        statements.reset();
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (code != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        return failed();
    }
    sqlite3_extended_result_codes(db, 1);
    // Another process (`floatpark prefs`) may hold the file for a moment.
    sqlite3_busy_timeout(db, 2000);
    // The write-ahead log with NORMAL sync keeps each commit safe from a crash of the game at the
    // cost of an append, not a full sync per write.
    if (!exec(db, "PRAGMA journal_mode=WAL", why, code) || !exec(db, "PRAGMA synchronous=NORMAL", why, code) ||
        !quickCheck(db, why, code) || !exec(db, kSchema, why, code))
        return failed();
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "the file is write-protected";
        code = SQLITE_READONLY;
        return failed();
    }
    statements = std::make_unique<Statements>();
    Statements& s = *statements;
    if (!prepare(db, "SELECT type, ival, fval, sval FROM kv WHERE key = ?1", s.get, why, code) ||
        !prepare(db, "INSERT OR REPLACE INTO kv(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)", s.put,
                 why, code) ||
        !prepare(db, "DELETE FROM kv WHERE key = ?1", s.remove, why, code) ||
        !prepare(db, "DELETE FROM kv", s.clear, why, code) ||
        !prepare(db, "SELECT key, type, ival, fval, sval FROM kv ORDER BY key", s.all, why, code))
        return failed();
    return db;
}

std::unique_ptr<PreferenceStore> PreferenceStore::openInMemory() {
    std::unique_ptr<Statements> statements;
    std::string why;
    int code = 0;
    sqlite3* db = openDatabase(":memory:", statements, why, code);
    // An in-memory database fails only when memory is gone; there is nothing better to fall back to.
    if (!db) return nullptr;
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(db, std::move(statements), {}));
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& file, std::string* warning) {
    std::string message;
    auto inMemory = [&](const std::string& what) {
        message = what + "; preferences are kept in memory only for this run";
        if (warning) *warning = message;
        return openInMemory();
    };
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    const bool existed = pathExists(file);
    std::unique_ptr<Statements> statements;
    std::string why;
    int code = 0;
    sqlite3* db = openDatabase(file.string(), statements, why, code);
    if (!db) {
        const std::string prefix = file.string() + ": ";
        if (!existed) return inMemory(prefix + "cannot create the preference store (" + why + ")");
        if (isBusy(code)) return inMemory(prefix + "the preference store is in use by another program (" + why + ")");
        std::string moveError;
        const fs::path aside = moveDamagedAside(file, moveError);
        if (aside.empty())
            return inMemory(prefix + "the preference store is unusable (" + why + ") and cannot be moved aside (" +
                            moveError + "); it is left as it is");
        message = prefix + "the preference store was unusable (" + why + "); it was moved to " + aside.string() +
                  " and the game starts with empty preferences";
        db = openDatabase(file.string(), statements, why, code);
        if (!db) return inMemory(message + ", but a new one cannot be created (" + why + ")");
    }
    if (warning) *warning = message;
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(db, std::move(statements), file));
}

bool PreferenceStore::fail(const char* action) const {
    lastError_ = (file_.empty() ? std::string("preferences in memory") : file_.string()) + ": cannot " + action +
                 ": " + sqlite3_errmsg(db_);
    return false;
}

bool PreferenceStore::write(sqlite3_stmt* statement) {
    Reset reset{statement};
    if (sqlite3_step(statement) != SQLITE_DONE) return fail("write a preference");
    return true;
}

std::optional<PreferenceStore::Type> PreferenceStore::typeOf(std::string_view key) const {
    sqlite3_stmt* s = st_->get;
    Reset reset{s};
    bindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) fail("read a preference");
        return std::nullopt;
    }
    const int type = sqlite3_column_int(s, 0);
    if (type < 0 || type > 2) return std::nullopt;  // a row some other program wrote
    return static_cast<Type>(type);
}

bool PreferenceStore::hasKey(std::string_view key) const { return typeOf(key).has_value(); }

int PreferenceStore::getInt(std::string_view key, int def) const {
    sqlite3_stmt* s = st_->get;
    Reset reset{s};
    bindText(s, 1, key);
    if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) != static_cast<int>(Type::Int)) return def;
    const sqlite3_int64 v = sqlite3_column_int64(s, 1);
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
    sqlite3_stmt* s = st_->get;
    Reset reset{s};
    bindText(s, 1, key);
    if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) != static_cast<int>(Type::Float)) return def;
    return storedFloat(s, 1, 2);
}

std::string PreferenceStore::getString(std::string_view key, std::string def) const {
    sqlite3_stmt* s = st_->get;
    Reset reset{s};
    bindText(s, 1, key);
    if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) != static_cast<int>(Type::String)) return def;
    return columnText(s, 3);
}

bool PreferenceStore::setInt(std::string_view key, int value) {
    sqlite3_stmt* s = st_->put;
    bindText(s, 1, key);
    sqlite3_bind_int(s, 2, static_cast<int>(Type::Int));
    sqlite3_bind_int64(s, 3, value);
    sqlite3_bind_null(s, 4);
    sqlite3_bind_null(s, 5);
    return write(s);
}

bool PreferenceStore::setFloat(std::string_view key, float value) {
    sqlite3_stmt* s = st_->put;
    bindText(s, 1, key);
    sqlite3_bind_int(s, 2, static_cast<int>(Type::Float));
    // SQLite keeps a REAL without a fraction as an integer (losing the sign of -0) and a NaN as NULL;
    // the float's bits beside it bring every value back exactly, while tools still see the REAL.
    sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(value));
    sqlite3_bind_double(s, 4, static_cast<double>(value));
    sqlite3_bind_null(s, 5);
    return write(s);
}

bool PreferenceStore::setString(std::string_view key, std::string_view value) {
    sqlite3_stmt* s = st_->put;
    bindText(s, 1, key);
    sqlite3_bind_int(s, 2, static_cast<int>(Type::String));
    sqlite3_bind_null(s, 3);
    sqlite3_bind_null(s, 4);
    bindText(s, 5, value);
    return write(s);
}

bool PreferenceStore::deleteKey(std::string_view key) {
    sqlite3_stmt* s = st_->remove;
    bindText(s, 1, key);
    return write(s);
}

bool PreferenceStore::deleteAll() { return write(st_->clear); }

bool PreferenceStore::flush() {
    if (file_.empty()) return true;
    // TRUNCATE also empties the log, so the main file alone holds everything afterwards.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
        // Another reader still using the log only postpones the checkpoint; the writes are safe anyway.
        if (!isBusy(sqlite3_errcode(db_))) return fail("flush the preference store");
    }
    return true;
}

std::vector<PreferenceStore::Entry> PreferenceStore::list() const {
    std::vector<Entry> entries;
    sqlite3_stmt* s = st_->all;
    Reset reset{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const int type = sqlite3_column_int(s, 1);
        Entry e{columnText(s, 0), static_cast<Type>(type), {}};
        char buf[32];
        switch (type) {
            case static_cast<int>(Type::Int):
                e.value.assign(buf, std::to_chars(buf, buf + sizeof buf, sqlite3_column_int64(s, 2)).ptr);
                break;
            case static_cast<int>(Type::Float):
                e.value.assign(buf, std::to_chars(buf, buf + sizeof buf, storedFloat(s, 2, 3)).ptr);
                break;
            case static_cast<int>(Type::String):
                e.value = columnText(s, 4);
                break;
            default:
                continue;  // a row some other program wrote
        }
        entries.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) fail("list the preferences");
    return entries;
}

}  // namespace eng
