#pragma once
// The rows of the preference store's table as the store reads them back: one row per key, a type
// column and an untyped value column. Kept apart from the store so the reading of odd rows (a
// file edited by hand or by another program) can be exercised on its own.
#include <sqlite3.h>

#include <string>
#include <unordered_map>
#include <variant>

namespace engine::prefs_rows {

// The type column; the value column has no declared type so SQLite never converts what it holds.
enum class Kind : int { Int = 0, Float = 1, String = 2 };
using Value = std::variant<int, float, std::string>;

inline constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

// Reads every row of `prefs` into `out`; an SQLite result code. Rows that do not decode (a key
// that is not text, a value of another type than its type column says, a number its type cannot
// hold) are skipped with a warning rather than costing the player every other value.
int Load(sqlite3* db, std::unordered_map<std::string, Value>& out);

}  // namespace engine::prefs_rows
