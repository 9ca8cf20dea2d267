// The preference store's load of odd rows: rows of any key, type and value storage, as a file
// edited by hand or by another program holds them. Each input is a list of rows:
//   byte: key storage (0 text, 1 blob, 2 integer, 3 null), key length byte, key bytes,
//   byte: type column value, byte: value storage (0 integer, 1 real, 2 text, 3 blob, 4 null),
//   8 value bytes (integer or real) or a length byte and bytes (text, blob).
// fuzz-sources: engine/storage/PrefsRows.cpp engine/core/Log.cpp
// fuzz-libs: sqlite3
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/storage/PrefsRows.h"

namespace {
struct Reader {
    const uint8_t* p;
    size_t left;
    bool Byte(uint8_t& b) {
        if (!left) return false;
        b = *p++;
        --left;
        return true;
    }
    std::string Bytes(size_t n) {
        n = n < left ? n : left;
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
        return s;
    }
};

sqlite3* Db() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        sqlite3_exec(d, engine::prefs_rows::kSchema, nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sqlite3* db = Db();
    // One transaction per input: a commit per row would cost more than the reading under test.
    sqlite3_exec(db, "BEGIN; DELETE FROM prefs", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &put,
                       nullptr);
    Reader in{data, size};
    uint8_t keyKind, keyLen, type, valueKind;
    while (in.Byte(keyKind) && in.Byte(keyLen)) {
        std::string key = in.Bytes(keyLen);
        if (!in.Byte(type) || !in.Byte(valueKind)) break;
        switch (keyKind % 4) {
            case 0:
                sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                break;
            case 1:
                sqlite3_bind_blob(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                break;
            case 2:
                sqlite3_bind_int64(put, 1, static_cast<sqlite3_int64>(key.size()) * 977);
                break;
            default:
                sqlite3_bind_null(put, 1);
                break;
        }
        sqlite3_bind_int(put, 2, static_cast<int8_t>(type) % 4);
        std::string v;
        switch (valueKind % 5) {
            case 0:
            case 1: {
                v = in.Bytes(8);
                v.resize(8, '\0');
                if (valueKind % 5 == 0) {
                    int64_t i;
                    std::memcpy(&i, v.data(), 8);
                    sqlite3_bind_int64(put, 3, i);
                } else {
                    double d;
                    std::memcpy(&d, v.data(), 8);
                    sqlite3_bind_double(put, 3, d);
                }
                break;
            }
            case 2:
            case 3: {
                uint8_t n = 0;
                in.Byte(n);
                v = in.Bytes(n);
                if (valueKind % 5 == 2)
                    sqlite3_bind_text(put, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_blob(put, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                sqlite3_bind_null(put, 3);
                break;
        }
        sqlite3_step(put);  // a NULL key breaks the NOT NULL rule and is simply not stored
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
    }
    sqlite3_finalize(put);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

    std::unordered_map<std::string, engine::prefs_rows::Value> rows;
    if (engine::prefs_rows::Load(db, rows) != SQLITE_OK) std::abort();
    for (const auto& [key, value] : rows) {
        // Whatever was read is a value the store itself could have written.
        if (const float* f = std::get_if<float>(&value);
            f && std::isfinite(*f) && std::fabs(*f) > 3.4028235e38f)
            std::abort();
    }
    engine::Log::Clear();
    return 0;
}
