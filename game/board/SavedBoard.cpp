/*
 * Turns the block records into JSON text and back, accepting only text that passes every check.
 * Reading goes from cheap checks to detailed ones: text length, syntax, the list and its size,
 * then the fields and ranges of each record. The first failure ends the reading with its reason,
 * and a partly filled board is never returned. Records keep their order both ways.
 */
#include "game/board/SavedBoard.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "game/board/BoardSize.h"

using nlohmann::ordered_json;

std::string newSAve::ToJson() const {
    // ordered_json keeps keys as inserted; the plain json type would sort them and break the field
    // order the header promises.
    ordered_json list = ordered_json::array();
    for (const save_inforBOX& r : classFlow) {
        ordered_json o;
        o["IDbox"] = r.IDbox;
        o["Hangbox"] = r.Hangbox;
        o["Cotbox"] = r.Cotbox;
        o["Goldbox"] = r.Goldbox;
        list.push_back(std::move(o));
    }
    ordered_json root;
    root["classFlow"] = std::move(list);
    return root.dump();
}

namespace {
// Returns false so that a check can store its reason and fail in one expression. With a null
// `error` the reason is dropped.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Leaves `out` untouched on failure. A number written as 8.0 parses as a float and is refused,
// just like a string or null.
bool ReadInt(const ordered_json& o, const char* key, int& out, std::string* error) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer())
        return Fail(error, std::string("field ") + key + " is missing or not an integer");
    // Read unsigned numbers as such: above 2^63 they would wrap into range as signed ones.
    const bool fits = it->is_number_unsigned()
                          ? it->get<std::uint64_t>() <= INT32_MAX
                          : it->get<std::int64_t>() >= INT32_MIN && it->get<std::int64_t>() <= INT32_MAX;
    if (!fits) return Fail(error, std::string("field ") + key + " is out of range");
    // The range check above makes this narrowing lossless.
    out = static_cast<int>(it->get<std::int64_t>());
    return true;
}

// A board no game could have made would cost a rebuild of every record and a trigger pass
// over every pair of blocks.
constexpr std::size_t kMaxText = 64 * 1024;
}  // namespace

std::optional<newSAve> newSAve::FromJson(const std::string& text, std::string* error) {
    // Comes before the parse, so an oversized text costs no parsing.
    if (text.size() > kMaxText) {
        Fail(error, "longer than any board (" + std::to_string(text.size()) + " bytes)");
        return std::nullopt;
    }
    // With exceptions turned off, bad syntax comes back as a discarded value instead of a throw.
    ordered_json root = ordered_json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        Fail(error, "not JSON");
        return std::nullopt;
    }
    // The order matters: on a non-const object operator[] would insert a null for a missing key,
    // and on an array it would throw, so both tests come first.
    if (!root.is_object() || !root.contains("classFlow") || !root["classFlow"].is_array()) {
        Fail(error, "no classFlow list");
        return std::nullopt;
    }
    const auto& list = root["classFlow"];
    // 5 columns of 8 rows let 40 records pass and refuse 41. An empty list passes and gives an
    // empty board.
    if (list.size() > static_cast<std::size_t>(kColumns * kRowsPerColumn)) {
        Fail(error, std::to_string(list.size()) + " records, more than the board's " +
                        std::to_string(kColumns * kRowsPerColumn) + " cells");
        return std::nullopt;
    }
    newSAve out;
    int index = 0;
    int perColumn[kColumns] = {};
    for (const ordered_json& o : list) {
        std::string why;
        save_inforBOX r;
        // The chain stops at the first bad field, so `why` names that one.
        bool ok = o.is_object() && ReadInt(o, "IDbox", r.IDbox, &why) &&
                  ReadInt(o, "Hangbox", r.Hangbox, &why) && ReadInt(o, "Cotbox", r.Cotbox, &why);
        if (ok) {
            auto g = o.find("Goldbox");
            if (g == o.end() || !g->is_boolean())
                ok = Fail(&why, "field Goldbox is missing or not a boolean");
            else
                r.Goldbox = g->get<bool>();
        } else if (!o.is_object()) {
            why = "not an object";
        }
        // A gold record's value is not read back, so only numbered blocks must hold a power of two.
        if (ok && !r.Goldbox && (r.IDbox < 2 || r.IDbox > (1 << 30) || (r.IDbox & (r.IDbox - 1)) != 0))
            ok = Fail(&why, "value " + std::to_string(r.IDbox) + " is not a block value");
        // Must stay ahead of the per-column count, which uses Cotbox as an array index.
        if (ok && (r.Cotbox < 0 || r.Cotbox >= kColumns))
            ok = Fail(&why, "column " + std::to_string(r.Cotbox) + " is outside 0 to " +
                                std::to_string(kColumns - 1));
        if (ok && (r.Hangbox < 0 || r.Hangbox >= kRowsPerColumn))
            ok = Fail(&why, "row " + std::to_string(r.Hangbox) + " is outside 0 to " +
                                std::to_string(kRowsPerColumn - 1));
        // Counts only records that passed the checks above. The limit of 40 on the whole list
        // would still let 9 records share one column.
        if (ok && ++perColumn[r.Cotbox] > kRowsPerColumn)
            ok = Fail(&why, "column " + std::to_string(r.Cotbox) + " holds more than " +
                                std::to_string(kRowsPerColumn) + " blocks");
        if (!ok) {
            // The index counts from 0, so a bad first record is reported as "record 0".
            Fail(error, "record " + std::to_string(index) + ": " + why);
            return std::nullopt;
        }
        out.classFlow.push_back(r);
        ++index;
    }
    return out;
}
