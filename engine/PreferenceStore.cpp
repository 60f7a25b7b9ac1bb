#include "engine/PreferenceStore.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "engine/DataFolder.h"
#include "engine/NumberText.h"
#include "engine/SqliteMemory.h"

namespace eng {

namespace fs = std::filesystem;

// The prepared statements, made once when the store opens and reused by every call, so a
// write costs no parsing; the buffers each run takes come back from SQLite's pool (SqliteMemory).
struct PreferenceStore::Statements {
    sqlite3_stmt* put = nullptr;     // ?1 key, ?2 type, ?3 ival (a Float's bits), ?4 fval, ?5 sval
    sqlite3_stmt* remove = nullptr;  // ?1 key
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* all = nullptr;     // key, type, ival, fval, sval by key
    sqlite3_stmt* beginWrite = nullptr;
    sqlite3_stmt* beginRead = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* dataVersion = nullptr;  // -> a number that changes when another connection commits

    ~Statements() {
        for (sqlite3_stmt* s : {put, remove, clear, all, beginWrite, beginRead, commit, rollback, dataVersion})
            sqlite3_finalize(s);
    }
};

namespace {

// type is PreferenceStore::Type; an Int lives in ival, a Float in fval with its 32 bits in ival,
// a String in sval.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)";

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
        return bitCast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(s, bitsColumn)));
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

// Steps a statement that returns no rows (BEGIN, COMMIT, a write) and makes it ready to run again.
// The error message is taken first, as the caller reports it after the reset.
bool runOnce(sqlite3* db, sqlite3_stmt* s, std::string& why) {
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    if (!done) why = sqlite3_errmsg(db);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return done;
}

bool inWalMode(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr) != SQLITE_OK) return false;
    const bool wal = sqlite3_step(s) == SQLITE_ROW && columnText(s, 0) == "wal";
    sqlite3_finalize(s);
    return wal;
}

#ifdef __EMSCRIPTEN__
// In a browser the data folder is copied to lasting storage file by file, between frames and over
// several of them. One file that holds every commit is a sound copy whenever it is read; a database
// and its write-ahead log read at different moments are not (a checkpoint in between mixes two
// states). No other process shares the file there, so the log would buy nothing.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
#else
// The write-ahead log with NORMAL sync keeps each commit safe from a crash of the game at the
// cost of an append, not a full sync per commit.
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
#endif

// The log index (the -shm file every connection to the database maps). Its first 48 bytes are a
// header that each commit of any connection rewrites (a change counter and checksums among them),
// readable without a lock or a system call. Null when the database has none (not in WAL mode).
const volatile std::uint32_t* mapLogIndex(sqlite3* db) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods ||
        f->pMethods->iVersion < 2 || !f->pMethods->xShmMap)
        return nullptr;
    void volatile* region = nullptr;
    constexpr int kRegionBytes = 32768;  // the size SQLite maps the log index in
    if (f->pMethods->xShmMap(f, 0, kRegionBytes, 0, &region) != SQLITE_OK) return nullptr;
    return static_cast<const volatile std::uint32_t*>(region);
}

}  // namespace

PreferenceStore::PreferenceStore(sqlite3* db, std::unique_ptr<Statements> statements, fs::path file)
    : db_(db), st_(std::move(statements)), file_(std::move(file)) {
    // Opening read the database, so its log index is mapped by now.
    if (!file_.empty() && inWalMode(db_)) logIndex_ = mapLogIndex(db_);
    reload();
}

PreferenceStore::~PreferenceStore() {
    if (inTransaction_) commit();
    st_.reset();  // statements must go before their connection
    sqlite3_close_v2(db_);
}

sqlite3* PreferenceStore::openDatabase(const std::string& name, std::unique_ptr<Statements>& statements,
                                       std::string& why, int& code) {
    // Before SQLite starts with the first connection: its statements then take their buffers from
    // blocks kept for reuse, so a frame's writes do not reach the heap.
    sqlitememory::install();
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
    if (!exec(db, kJournalMode, why, code) || !exec(db, "PRAGMA synchronous=NORMAL", why, code) ||
        !quickCheck(db, why, code) || !exec(db, kSchema, why, code))
        return failed();
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "the file is write-protected";
        code = SQLITE_READONLY;
        return failed();
    }
    statements = std::make_unique<Statements>();
    Statements& s = *statements;
    // A frame's transaction is IMMEDIATE: it takes the write lock at its first write, waiting out a
    // `prefs` command up to the busy timeout, so no later statement of the frame can meet a busy
    // database halfway (a DEFERRED one that has read cannot always become a writer, and then fails
    // without waiting).
    // An upsert rewrites a present key's row in place; INSERT OR REPLACE would delete it and insert
    // it under a new row id, touching the key index too: two pages in the log per commit, not one.
    if (!prepare(db,
                 "INSERT INTO kv(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(key) DO UPDATE "
                 "SET type = excluded.type, ival = excluded.ival, fval = excluded.fval, sval = excluded.sval",
                 s.put, why, code) ||
        !prepare(db, "DELETE FROM kv WHERE key = ?1", s.remove, why, code) ||
        !prepare(db, "DELETE FROM kv", s.clear, why, code) ||
        !prepare(db, "SELECT key, type, ival, fval, sval FROM kv ORDER BY key", s.all, why, code) ||
        !prepare(db, "BEGIN IMMEDIATE", s.beginWrite, why, code) || !prepare(db, "BEGIN", s.beginRead, why, code) ||
        !prepare(db, "COMMIT", s.commit, why, code) || !prepare(db, "ROLLBACK", s.rollback, why, code) ||
        !prepare(db, "PRAGMA data_version", s.dataVersion, why, code))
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
    // Neither a FIFO (SQLite would wait on it for ever) nor a write-protected file is damage: both
    // are left exactly as they are.
    if (std::string why; existed && !usableDataFile(file, &why)) return inMemory(why);
    std::unique_ptr<Statements> statements;
    std::string why;
    int code = 0;
    sqlite3* db = openDatabase(file.string(), statements, why, code);
    if (!db) {
        const std::string prefix = file.string() + ": ";
        if (!existed) return inMemory(prefix + "cannot create the preference store (" + why + ")");
        if (isBusy(code)) return inMemory(prefix + "the preference store is in use by another program (" + why + ")");
        if ((code & 0xFF) == SQLITE_READONLY)
            return inMemory(prefix + "the preference store cannot be written (" + why + "); it is left as it is");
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

bool PreferenceStore::fail(const char* action, const std::string& why) const {
    lastError_ = (file_.empty() ? std::string("preferences in memory") : file_.string()) + ": cannot " + action +
                 ": " + why;
    return false;
}

std::string PreferenceStore::valueText(const Row& row) {
    char buf[kShortestTextMax];
    switch (row.type) {
        case static_cast<int>(Type::Int): return {buf, std::to_chars(buf, buf + sizeof buf, row.ival).ptr};
        case static_cast<int>(Type::Float): return {buf, writeShortest(buf, row.fval)};
        default: return row.sval;
    }
}

// ---- keeping the rows in step with the file --------------------------------------------------------

PreferenceStore::LogHeader PreferenceStore::readLogHeader() const {
    LogHeader h{};
    // A read torn by a commit landing meanwhile only differs from the last one: the caller then asks
    // SQLite itself.
    if (logIndex_)
        for (std::size_t i = 0; i < h.size(); ++i) h[i] = logIndex_[i];
    return h;
}

bool PreferenceStore::readDataVersion(std::int64_t& out) const {
    sqlite3_stmt* s = st_->dataVersion;
    const bool ok = sqlite3_step(s) == SQLITE_ROW;
    if (ok) out = sqlite3_column_int64(s, 0);
    else fail("read the preferences", sqlite3_errmsg(db_));
    sqlite3_reset(s);
    return ok;
}

// Outside a transaction. PRAGMA data_version opens a read transaction (two to four fcntl calls,
// about 3 us), too dear for every frame; the log index header, read from memory, moves with every
// commit of any connection, so data_version is asked only after it moved.
void PreferenceStore::catchUp() const {
    if (file_.empty() || inTransaction_) return;
    if (stale_) {
        reload();
        return;
    }
    if (logIndex_) {
        const LogHeader now = readLogHeader();
        if (now == seenHeader_) return;
        seenHeader_ = now;
    }
    std::int64_t version = 0;
    if (!readDataVersion(version)) stale_ = true;  // the header is marked seen: ask again next time
    else if (version != dataVersion_) reload();
}

// Outside a transaction: every row and the data version from one snapshot of the file. On failure
// the rows stay as they were and the next look tries again.
bool PreferenceStore::reload() const {
    // Read before the snapshot is taken, so a commit landing in between shows as a change next time.
    const LogHeader header = readLogHeader();
    std::string why;
    Rows fresh;
    bool others = false;
    std::vector<Entry> blobKeyed;
    std::int64_t version = 0;
    bool ok = runOnce(db_, st_->beginRead, why);
    if (ok) {
        if (!readDataVersion(version)) {
            ok = false;
            why = sqlite3_errmsg(db_);
        }
    }
    if (ok) {
        sqlite3_stmt* s = st_->all;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            Row row;
            row.type = sqlite3_column_int(s, 1);
            switch (row.type) {
                case static_cast<int>(Type::Int): row.ival = sqlite3_column_int64(s, 2); break;
                case static_cast<int>(Type::Float): row.fval = storedFloat(s, 2, 3); break;
                case static_cast<int>(Type::String): row.sval = columnText(s, 4); break;
                default: break;  // a row some other program wrote: kept for deletes, never read
            }
            const bool textKey = sqlite3_column_type(s, 0) == SQLITE_TEXT;  // asked before the text converts it
            std::string key = columnText(s, 0);
            if (!textKey) {
                // Another program stored this key as a blob: a lookup by text never finds it, but
                // the listing shows it, after the text keys as SQLite orders them.
                others = true;
                if (row.type >= 0 && row.type <= 2)
                    blobKeyed.push_back({std::move(key), static_cast<Type>(row.type), valueText(row)});
                continue;
            }
            if (row.type == static_cast<int>(Type::Int) && (row.ival > INT_MAX || row.ival < INT_MIN)) {
                // Money and counters are ints: getInt reads a larger stored number as the nearest
                // end; the row keeps it, so that a listing shows what the file holds.
                std::fprintf(stderr, "floatpark: prefs: %s holds %lld, beyond the range of an integer; read as %d\n",
                             key.c_str(), static_cast<long long>(row.ival), row.ival > INT_MAX ? INT_MAX : INT_MIN);
            }
            fresh.emplace_hint(fresh.end(), std::move(key), std::move(row));
        }
        if (rc != SQLITE_DONE) {
            ok = false;
            why = sqlite3_errmsg(db_);
        }
        sqlite3_reset(s);
    }
    if (!sqlite3_get_autocommit(db_)) {
        std::string ignored;
        runOnce(db_, st_->commit, ignored);  // ends the read transaction
    }
    if (!ok) {
        stale_ = true;
        return fail("read the preferences", why);
    }
    rows_ = std::move(fresh);
    otherRows_ = others;
    blobKeyed_ = std::move(blobKeyed);
    dataVersion_ = version;
    seenHeader_ = header;
    stale_ = false;
    return true;
}

// ---- frames ----------------------------------------------------------------------------------------

void PreferenceStore::beginFrame() {
    if (inTransaction_) commit();  // the last frame was never ended
    catchUp();
    inFrame_ = true;
}

bool PreferenceStore::endFrame() {
    inFrame_ = false;
    return inTransaction_ ? commit() : true;
}

bool PreferenceStore::commit() {
    inTransaction_ = false;
    // Read while this connection holds the write lock: no other commit can land before ours.
    const LogHeader before = readLogHeader();
    std::string why;
    if (runOnce(db_, st_->commit, why)) {
        // The header's third word counts commits. Unchanged from the last look until our lock, then
        // one on: ours was the only commit, and the next look need not ask SQLite about it (a read
        // transaction, four fcntl calls). Anything else leaves the asking to the next look.
        const LogHeader after = readLogHeader();
        if (logIndex_ && before == seenHeader_ && after[2] == before[2] + 1) seenHeader_ = after;
        notifyDataWritten();
        return true;
    }
    fail("save the preferences written in this frame", why);
    const std::string error = lastError_ + "; they were undone, and the store reads what the file holds";
    if (!sqlite3_get_autocommit(db_)) runOnce(db_, st_->rollback, why);
    reload();
    lastError_ = error;
    std::fprintf(stderr, "%s\n", lastError_.c_str());
    return false;
}

// ---- reads -----------------------------------------------------------------------------------------

const PreferenceStore::Row* PreferenceStore::find(std::string_view key) const {
    if (!inFrame_) catchUp();
    const auto it = rows_.find(key);
    return it == rows_.end() ? nullptr : &it->second;
}

std::optional<PreferenceStore::Type> PreferenceStore::typeOf(std::string_view key) const {
    const Row* row = find(key);
    if (!row || row->type < 0 || row->type > 2) return std::nullopt;
    return static_cast<Type>(row->type);
}

bool PreferenceStore::hasKey(std::string_view key) const { return typeOf(key).has_value(); }

int PreferenceStore::getInt(std::string_view key, int def) const {
    const Row* row = find(key);
    if (!row || row->type != static_cast<int>(Type::Int)) return def;
    const std::int64_t v = row->ival;
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
    const Row* row = find(key);
    return row && row->type == static_cast<int>(Type::Float) ? row->fval : def;
}

std::string PreferenceStore::getString(std::string_view key, std::string def) const {
    const Row* row = find(key);
    return row && row->type == static_cast<int>(Type::String) ? row->sval : def;
}

std::vector<PreferenceStore::Entry> PreferenceStore::list() const {
    if (!inFrame_) catchUp();
    std::vector<Entry> entries;
    entries.reserve(rows_.size() + blobKeyed_.size());
    for (const auto& [key, row] : rows_)
        if (row.type >= 0 && row.type <= 2) entries.push_back({key, static_cast<Type>(row.type), valueText(row)});
    entries.insert(entries.end(), blobKeyed_.begin(), blobKeyed_.end());
    return entries;
}

// ---- writes ----------------------------------------------------------------------------------------

bool PreferenceStore::write(sqlite3_stmt* statement) {
    std::string why;
    if (inFrame_ && !inTransaction_) {
        if (!runOnce(db_, st_->beginWrite, why)) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            return fail("write a preference", why);
        }
        inTransaction_ = true;
    }
    if (runOnce(db_, statement, why)) return true;
    fail("write a preference", why);
    if (inTransaction_ && sqlite3_get_autocommit(db_)) {
        // SQLite gave up the whole transaction (a full disk, an I/O error): the frame's earlier
        // writes went with it.
        inTransaction_ = false;
        const std::string error = lastError_;
        reload();
        lastError_ = error;
    }
    return false;
}

bool PreferenceStore::put(std::string_view key, const Row& value, std::string_view sval) {
    const Row* now = find(key);
    if (now && now->type == value.type) {
        switch (static_cast<Type>(value.type)) {
            case Type::Int:
                if (now->ival == value.ival) return true;
                break;
            case Type::Float:
                if (bitCast<std::uint32_t>(now->fval) == bitCast<std::uint32_t>(value.fval)) return true;
                break;
            case Type::String:
                if (now->sval == sval) return true;
                break;
        }
    }
    sqlite3_stmt* s = st_->put;
    bindText(s, 1, key);
    sqlite3_bind_int(s, 2, value.type);
    switch (static_cast<Type>(value.type)) {
        case Type::Int:
            sqlite3_bind_int64(s, 3, value.ival);
            sqlite3_bind_null(s, 4);
            sqlite3_bind_null(s, 5);
            break;
        case Type::Float:
            // SQLite keeps a REAL without a fraction as an integer (losing the sign of -0) and a NaN
            // as NULL; the float's bits beside it bring every value back exactly, while tools still
            // see the REAL.
            sqlite3_bind_int64(s, 3, bitCast<std::uint32_t>(value.fval));
            sqlite3_bind_double(s, 4, static_cast<double>(value.fval));
            sqlite3_bind_null(s, 5);
            break;
        case Type::String:
            sqlite3_bind_null(s, 3);
            sqlite3_bind_null(s, 4);
            bindText(s, 5, sval);
            break;
    }
    if (!write(s)) return false;
    auto it = rows_.find(key);
    if (it == rows_.end()) it = rows_.emplace(std::string(key), Row{}).first;
    Row& row = it->second;
    row.type = value.type;
    row.ival = value.ival;
    row.fval = value.fval;
    row.sval.assign(sval);
    return true;
}

bool PreferenceStore::setInt(std::string_view key, int value) {
    return put(key, Row{static_cast<int>(Type::Int), value, 0, {}}, {});
}

bool PreferenceStore::setFloat(std::string_view key, float value) {
    return put(key, Row{static_cast<int>(Type::Float), 0, value, {}}, {});
}

bool PreferenceStore::setString(std::string_view key, std::string_view value) {
    return put(key, Row{static_cast<int>(Type::String), 0, 0, {}}, value);
}

bool PreferenceStore::deleteKey(std::string_view key) {
    if (!find(key)) return true;
    sqlite3_stmt* s = st_->remove;
    bindText(s, 1, key);
    if (!write(s)) return false;
    rows_.erase(rows_.find(key));
    return true;
}

bool PreferenceStore::deleteAll() {
    if (!inFrame_) catchUp();
    if (rows_.empty() && !otherRows_) return true;
    if (!write(st_->clear)) return false;
    rows_.clear();
    otherRows_ = false;
    blobKeyed_.clear();
    return true;
}

bool PreferenceStore::flush() {
    if (inTransaction_ && !commit()) return false;
    if (file_.empty()) return true;
    // TRUNCATE also empties the log, so the main file alone holds everything afterwards.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
        // Another reader still using the log only postpones the checkpoint; the writes are safe anyway.
        if (!isBusy(sqlite3_errcode(db_))) return fail("flush the preference store", sqlite3_errmsg(db_));
    }
    return true;
}

}  // namespace eng
