#include "engine/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/os/OwnFiles.h"
#include "engine/os/Paths.h"
#include "engine/storage/PrefsRows.h"
#include "engine/storage/StoreFiles.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

using prefs_rows::Kind;
using prefs_rows::Value;

using prefs_rows::kSchema;

struct Store {
    sqlite3* db = nullptr;
    fs::path file;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    std::unordered_map<std::string, Value> cache;
    // A write failed: the file may differ from the cache until Save rewrites it.
    bool outOfSync = false;
    int batchDepth = 0;
    bool batchOpen = false;  // the outermost batch began a transaction
    bool saveAfterBatch = false;
    // The file's values were read but nothing may be written to it this run.
    bool readOnly = false;
    // When Save last checkpointed; the game saves several times a shot, and each checkpoint costs
    // two disk syncs.
    std::optional<std::chrono::steady_clock::time_point> lastCheckpoint;

    void CloseDb() {
        for (sqlite3_stmt** s : {&put, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        file.clear();
        outOfSync = false;
        batchOpen = false;
        saveAfterBatch = false;
        lastCheckpoint.reset();
    }
    ~Store() {
        CloseDb();
        StoreFiles::Unlock();
    }
};

Store& S() {
    static Store s;
    return s;
}

enum class OpenResult { Ok, Damaged, Unavailable };

struct Failure {
    OpenResult result;
    std::string reason;
};

// Codes that say the file's contents are bad, as opposed to the file being out of reach.
bool IsDamage(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // our table or statements do not fit what the file holds
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
            return true;
        default:
            return false;
    }
}

Failure Fail(sqlite3* db, int rc, std::string_view step) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable, std::string(step) + ": " + msg};
}

// quick_check reports one problem per line; the log wants one short line.
std::string OneLine(const std::string& text) {
    constexpr std::size_t kMax = 160;
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!out.empty() && !out.ends_with("; ")) out += "; ";
        } else {
            out += c;
        }
        if (out.size() >= kMax) {
            out += "...";
            break;
        }
    }
    return out;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The first text of a one-row query such as journal_mode or quick_check; rc in `rc`.
std::string PragmaText(sqlite3* db, const char* sql, int& rc, const char* param = nullptr) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK && param) rc = sqlite3_bind_text(st, 1, param, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            if (auto* t = sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(t);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return out;
}

// On success the store holds the open database and the file's values.
std::optional<Failure> TryOpen(const fs::path& file) {
    Store& s = S();
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            return Failure{OpenResult::Unavailable,
                           "cannot create " + file.parent_path().string() + ": " + ec.message()};
    }
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec))
        return Failure{OpenResult::Unavailable, "not a regular file"};

    const bool fresh = !fs::exists(file, ec) || fs::file_size(file, ec) == 0;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, std::string_view step) {
        Failure f = Fail(db, code, step);
        sqlite3_close_v2(db);
        return f;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        return Failure{OpenResult::Unavailable, "the file is read-only"};
    }
    // Another copy of the program may be writing; wait a little rather than give up.
    sqlite3_busy_timeout(db, 1000);
    // Held for as long as the store is open, before anything is read: SQLite then keeps the
    // journal's index in this process's memory instead of a shared-memory file beside the store,
    // whose mapping kills the process with SIGBUS when someone truncates or replaces that file.
    // One process owns a store at a time anyway (the lock file).
    if ((rc = Exec(db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return fail(rc, "locking mode");

    // Judge the file before changing anything in it, so what is moved aside is what was found.
    std::string check = PragmaText(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return fail(rc, "quick_check");
    if (check != "ok") {
        sqlite3_close_v2(db);
        return Failure{OpenResult::Damaged, "quick_check: " + OneLine(check)};
    }
    std::string found = PragmaText(db, "SELECT type FROM sqlite_master WHERE name = ?1", rc, "prefs");
    if (rc != SQLITE_OK) return fail(rc, "schema");
    if (!found.empty()) {
        sqlite3_stmt* probe = nullptr;
        rc = found == "table"
                 ? sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &probe, nullptr)
                 : SQLITE_ERROR;
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) {
            std::string why = found == "table" ? std::string(sqlite3_errmsg(db)) : "prefs is a " + found;
            sqlite3_close_v2(db);
            return Failure{OpenResult::Damaged, "unusable table: " + why};
        }
    }

    // The opening's own writes (a new file's header and table, the probe below) change nothing
    // that was stored, so they need not wait for the disk: a fresh store used to cost a start
    // nine syncs. A store still in another journal mode converts with its syncs.
    std::string mode = PragmaText(db, "PRAGMA journal_mode", rc);
    if (rc != SQLITE_OK) return fail(rc, "journal mode");
    const bool unsynced = fresh || mode == "wal";
    if ((rc = Exec(db, unsynced ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return fail(rc, "synchronous");
    mode = PragmaText(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return fail(rc, "journal mode");
    if (mode != "wal")
        Log::Warning("PlayerPrefs: WAL journal not available for " + file.filename().string() + " (mode " +
                     mode + "); writes stay durable but slower");
    if ((rc = Exec(db, kSchema)) != SQLITE_OK) return fail(rc, "table");
    // Opening and reading prove nothing about writing (a journal owned by another user, a full
    // disk): write the header's user version back as it is, in a transaction of its own.
    std::string version = PragmaText(db, "PRAGMA user_version", rc);
    if (rc == SQLITE_OK) rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = Exec(db, ("PRAGMA user_version = " + std::to_string(std::atoi(version.c_str()))).c_str());
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc == SQLITE_OK && unsynced) rc = Exec(db, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) {
        Failure f{OpenResult::Unavailable, std::string("cannot write: ") + sqlite3_errmsg(db)};
        Exec(db, "ROLLBACK");
        sqlite3_close_v2(db);
        return f;
    }

    std::unordered_map<std::string, Value> rows;
    if ((rc = prefs_rows::Load(db, rows)) != SQLITE_OK) return fail(rc, "table");

    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    rc = sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                            SQLITE_PREPARE_PERSISTENT, &put, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &del,
                                nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &delAll, nullptr);
    if (rc != SQLITE_OK) {
        for (auto* st : {put, del, delAll}) sqlite3_finalize(st);
        return fail(rc, "table");
    }

    s.db = db;
    s.file = file;
    s.put = put;
    s.del = del;
    s.delAll = delAll;
    s.cache = std::move(rows);
    s.outOfSync = false;
    // The first checkpoint waits its second like the others: the start's writes are all there
    // is to it, and its syncs cost the first frame.
    s.lastCheckpoint = std::chrono::steady_clock::now();
    return std::nullopt;
}

// Reads the file's values without writing anything, for a store this run may not write.
bool ReadOnlyLoad(const fs::path& file, std::unordered_map<std::string, Value>& out) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    // Without a journal the file is all there is: read as it stands, which creates no journal
    // files beside it (this run writes nothing). A journal holds commits the file may lack, and
    // a journal this process cannot share needs the file read as it stands all the same.
    const auto wal = fs::file_size(file.string() + "-wal", ec);
    const bool journal = !ec && wal > 0;
    const std::vector<const char*> tries =
        journal ? std::vector<const char*>{"", "?immutable=1"} : std::vector<const char*>{"?immutable=1"};
    for (const char* suffix : tries) {
        std::string uri = "file:";
        for (char c : file.string()) {
            if (c == '?' || c == '#' || c == '%') {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
                uri += buf;
            } else {
                uri += c;
            }
        }
        uri += suffix;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::unordered_map<std::string, Value> rows;
        if (rc == SQLITE_OK) rc = prefs_rows::Load(db, rows);
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK) {
            out = std::move(rows);
            return true;
        }
    }
    return false;
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves the file and its journal files aside; returns the new name of the file, or empty with `why`.
fs::path MoveAside(const fs::path& file, std::string& why) {
    std::error_code ec;
    std::string base = file.string() + ".damaged-" + Stamp();
    fs::path target = base;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    // A journal left beside a fresh file would be replayed into it, so it must go either way.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path from = file.string() + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target.string() + suffix, ec);
        if (ec) fs::remove(from, ec);
        if (fs::exists(from, ec)) {
            why = "cannot move " + from.filename().string() + " away";
            return {};
        }
    }
    return target;
}

void BindValue(sqlite3_stmt* st, const Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
        sqlite3_bind_int(st, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int(st, 3, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
        sqlite3_bind_int(st, 2, static_cast<int>(Kind::Float));
        sqlite3_bind_double(st, 3, *f);
    } else {
        const auto& str = std::get<std::string>(v);
        sqlite3_bind_int(st, 2, static_cast<int>(Kind::String));
        sqlite3_bind_text64(st, 3, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
}

// Runs a prepared write; logs and marks the store out of sync when it fails.
bool Run(sqlite3_stmt* st, const char* verb, const std::string* key = nullptr) {
    Store& s = S();
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) {
        // Inside a batch (or Resync's transaction) the commit says it.
        if (s.batchDepth == 0 && sqlite3_get_autocommit(s.db)) StoreFiles::Written();
        return true;
    }
    s.outOfSync = true;
    std::string what = verb;
    if (key) what += " \"" + *key + "\"";
    Log::Error("PlayerPrefs: could not " + what + " in " + s.file.filename().string() + ": " +
               sqlite3_errmsg(s.db));
    return false;
}

bool WriteEntry(const std::string& key, const Value& v) {
    Store& s = S();
    sqlite3_bind_text64(s.put, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    BindValue(s.put, v);
    return Run(s.put, "store", &key);
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))  // bitwise: 0 and -0 differ, NaN equals itself
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

void Set(const std::string& key, Value v) {
    Store& s = S();
    auto it = s.cache.find(key);
    if (it != s.cache.end()) {
        // Skipping an unchanged write is safe only while the file matches the cache.
        if (SameValue(it->second, v) && !s.outOfSync) return;
        it->second = std::move(v);
    } else {
        it = s.cache.emplace(key, std::move(v)).first;
    }
    if (s.db) WriteEntry(key, it->second);
}

template <class T>
T Get(const std::string& key, const T& def) {
    const auto& cache = S().cache;
    auto it = cache.find(key);
    if (it == cache.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}

// Rewrites the whole file from the cache in one transaction.
bool Resync() {
    Store& s = S();
    if (Exec(s.db, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
    s.outOfSync = false;
    bool ok = Run(s.delAll, "clear the store");
    for (auto it = s.cache.begin(); ok && it != s.cache.end(); ++it) ok = WriteEntry(it->first, it->second);
    if (ok && Exec(s.db, "COMMIT") == SQLITE_OK) {
        StoreFiles::Written();
        return true;
    }
    Exec(s.db, "ROLLBACK");
    s.outOfSync = true;
    return false;
}

}  // namespace

bool PlayerPrefs::Open(const fs::path& file) {
    Close();
    const std::string name = file.filename().string();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    std::optional<Failure> failure;
    const StoreFiles::Lock lock = StoreFiles::LockStore(file);
    if (lock == StoreFiles::Lock::HeldElsewhere) {
        // Neither moved aside nor written: the other copy is using it.
        failure = Failure{OpenResult::Unavailable,
                          "another copy of the game is using " +
                              (file.has_parent_path() ? file.parent_path().string() : name)};
    } else if (lock == StoreFiles::Lock::NotDurable) {
        failure = Failure{OpenResult::Unavailable, "what is written there would not outlive this page"};
    } else {
        failure = TryOpen(file);
        if (!failure) return true;
        if (failure->result == OpenResult::Damaged) {
            std::string why;
            fs::path aside = MoveAside(file, why);
            if (aside.empty()) {
                Log::Error("PlayerPrefs: damaged store " + name + " (" + failure->reason +
                           ") could not be moved aside (" + why +
                           "); keeping preferences in memory for this run");
                return false;
            }
            Log::Error("PlayerPrefs: damaged store " + name + " moved aside to " + aside.filename().string() +
                       "; starting a fresh store (" + failure->reason + ")");
            failure = TryOpen(file);
            if (!failure) return true;
        }
    }
    // A store that can be read is the player's game: play it, and write nothing over it.
    if (ReadOnlyLoad(file, S().cache)) {
        S().readOnly = true;
        // Nothing else of the run's is written either: the data belongs to whoever can write it.
        OwnFiles::HoldWrites("the store " + name + " cannot be written");
        Log::Error("PlayerPrefs: store " + file.string() + " cannot be written (" + failure->reason +
                   "); playing from what it holds, NOTHING WILL BE SAVED this run");
        return false;
    }
    Log::Error("PlayerPrefs: cannot open store " + file.string() + " (" + failure->reason +
               "); keeping preferences in memory for this run");
    return false;
}

void PlayerPrefs::OpenInMemory() {
    Close();
}

void PlayerPrefs::Close() {
    S().CloseDb();
    StoreFiles::Unlock();
    S().cache.clear();
    S().readOnly = false;
    OwnFiles::ReleaseWrites();
}

int PlayerPrefs::GetInt(const std::string& key, int def) {
    return Get<int>(key, def);
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
    return Get<float>(key, def);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return Get<std::string>(key, def);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return S().cache.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = S();
    s.cache.erase(key);
    if (!s.db) return;
    sqlite3_bind_text64(s.del, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    Run(s.del, "delete", &key);
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    s.cache.clear();
    if (s.db && Run(s.delAll, "clear the store")) s.outOfSync = false;  // file and cache both empty
}

PlayerPrefs::Batch::Batch() {
    Store& s = S();
    if (s.batchDepth++ > 0 || !s.db) return;
    s.batchOpen = Exec(s.db, "BEGIN IMMEDIATE") == SQLITE_OK;
    if (!s.batchOpen)
        Log::Warning("PlayerPrefs: could not begin a batch in " + s.file.filename().string() + ": " +
                     sqlite3_errmsg(s.db) + "; its writes go one by one");
}

PlayerPrefs::Batch::~Batch() {
    Store& s = S();
    if (--s.batchDepth > 0) return;
    if (s.db && s.batchOpen) {
        if (Exec(s.db, "COMMIT") != SQLITE_OK) {
            Log::Error("PlayerPrefs: could not store a batch in " + s.file.filename().string() + ": " +
                       sqlite3_errmsg(s.db));
            Exec(s.db, "ROLLBACK");
            s.outOfSync = true;  // the next Save rewrites the file from memory
        }
    }
    s.batchOpen = false;
    // Also for a batch whose writes went one by one.
    if (s.db) StoreFiles::Written();
    if (s.saveAfterBatch) {
        s.saveAfterBatch = false;
        Save();
    }
}

void PlayerPrefs::Save() {
    Store& s = S();
    if (!s.db) return;
    if (s.batchDepth > 0) {
        s.saveAfterBatch = true;
        return;
    }
    if (s.outOfSync && !Resync()) return;
    // Every write is already committed, which a killed process keeps; the checkpoint only guards
    // against a power cut, so once a second is enough (closing the store checkpoints too).
    const auto now = std::chrono::steady_clock::now();
    if (s.lastCheckpoint && now - *s.lastCheckpoint < std::chrono::seconds(1)) return;
    s.lastCheckpoint = now;
    int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Log::Warning("PlayerPrefs: checkpoint of " + s.file.filename().string() +
                     " failed: " + sqlite3_errmsg(s.db));
}

nlohmann::ordered_json PlayerPrefs::Dump() {
    const auto& cache = S().cache;
    std::vector<const std::string*> keys;
    keys.reserve(cache.size());
    for (const auto& [k, v] : cache) keys.push_back(&k);
    std::sort(keys.begin(), keys.end(), [](const auto* a, const auto* b) { return *a < *b; });
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const std::string* k : keys) std::visit([&](const auto& v) { out[*k] = v; }, cache.at(*k));
    return out;
}

bool PlayerPrefs::IsPersistent() {
    return S().db != nullptr;
}

bool PlayerPrefs::IsReadOnly() {
    return S().readOnly;
}

fs::path PlayerPrefs::DefaultFile() {
    return Paths::persistentDataPath() / "prefs.sqlite";
}

}  // namespace engine
