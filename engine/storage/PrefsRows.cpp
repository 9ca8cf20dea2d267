#include "engine/storage/PrefsRows.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine::prefs_rows {
namespace {
std::string ColumnString(sqlite3_stmt* st, int col) {
    auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

// A key as a log line can show it: short, on one line.
std::string Shown(const std::string& key) {
    std::string out;
    for (char c : key.substr(0, 64)) out += c == '\n' || c == '\r' ? ' ' : c;
    return key.size() > 64 ? out + "..." : out;
}
}  // namespace

int Load(sqlite3* db, std::unordered_map<std::string, Value>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = ColumnString(st, 0);
        // A key stored as a BLOB (or a number) would shadow the text key of the same bytes.
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
            Log::Warning("PlayerPrefs: skipped an entry whose key is not text (\"" + Shown(key) + "\")");
            continue;
        }
        int type = sqlite3_column_int(st, 1);
        int storage = sqlite3_column_type(st, 2);
        if (type == static_cast<int>(Kind::Int) && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                out[key] = static_cast<int>(v);
                continue;
            }
        } else if (type == static_cast<int>(Kind::Float) && storage == SQLITE_FLOAT) {
            // Only a float was ever written; a double beyond its range is not ours.
            double v = sqlite3_column_double(st, 2);
            if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) {
                out[key] = static_cast<float>(v);
                continue;
            }
        } else if (type == static_cast<int>(Kind::Float) && storage == SQLITE_NULL) {
            out[key] = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
            continue;
        } else if (type == static_cast<int>(Kind::String) && storage == SQLITE_TEXT) {
            out[key] = ColumnString(st, 2);
            continue;
        }
        Log::Warning("PlayerPrefs: skipped unreadable entry \"" + Shown(key) + "\"");
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace engine::prefs_rows
