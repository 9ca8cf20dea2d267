/*
 * Converts a saved board to JSON text and back. Writing is unconditional, while reading checks
 * every record and gives up on the whole board at the first bad one, so a caller never gets a
 * partly restored board.
 */
#include "progress/SavedBoard.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "progress/BoardSize.h"

using nlohmann::ordered_json;

// Ordered JSON keeps the fields in the order written here; the names must match those FromJson
// looks up.
std::string newSAve::ToJson() const {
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
// Returns false so that a check can record its reason and fail in one expression; error may be
// null.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

bool ReadInt(const ordered_json& o, const char* key, int& out, std::string* error) {
    auto it = o.find(key);
    // A number written as 4.0 counts as floating point and is refused.
    if (it == o.end() || !it->is_number_integer())
        return Fail(error, std::string("field ") + key + " is missing or not an integer");
    // Read wide so the range can be tested before narrowing to int.
    auto v = it->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return Fail(error, std::string("field ") + key + " is out of range");
    out = static_cast<int>(v);
    return true;
}
}  // namespace

std::optional<newSAve> newSAve::FromJson(const std::string& text, std::string* error) {
    ordered_json root = ordered_json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        Fail(error, "not JSON");
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("classFlow") || !root["classFlow"].is_array()) {
        Fail(error, "no classFlow list");
        return std::nullopt;
    }
    // An empty list is valid and gives an empty board.
    newSAve out;
    int index = 0;
    for (const ordered_json& o : root["classFlow"]) {
        std::string why;
        save_inforBOX r;
        // The chain stops at the first failing field, so why names that one. For numbered blocks,
        // 8 & 7 is 0 and passes below, while 6 & 5 is 4 and fails; the lower bound is needed
        // because 0 and 1 would pass the bit test.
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
        // With five columns, 0 to 4 are accepted; rows have only a lower limit here.
        if (ok && (r.Cotbox < 0 || r.Cotbox >= kColumns))
            ok = Fail(&why, "column " + std::to_string(r.Cotbox) + " is outside 0 to " +
                                std::to_string(kColumns - 1));
        if (ok && r.Hangbox < 0) ok = Fail(&why, "row " + std::to_string(r.Hangbox) + " is negative");
        if (!ok) {
            // The index counts from 0, so "record 2" is the third in the list.
            Fail(error, "record " + std::to_string(index) + ": " + why);
            return std::nullopt;
        }
        out.classFlow.push_back(r);
        ++index;
    }
    return out;
}
