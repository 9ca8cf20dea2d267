#pragma once
// The saved board: one record per block in board order, stored as compact JSON under "Save_Box".
#include <optional>
#include <string>
#include <vector>

struct save_inforBOX {
    int IDbox = 0;
    int Hangbox = 0;
    int Cotbox = 0;
    bool Goldbox = false;
    bool operator==(const save_inforBOX&) const = default;
};

struct newSAve {
    std::vector<save_inforBOX> classFlow;
    bool operator==(const newSAve&) const = default;

    // {"classFlow":[{"IDbox":8,"Hangbox":0,"Cotbox":2,"Goldbox":false}]}, fields in this order.
    std::string ToJson() const;
    // The record, or nothing with the reason in *error: not JSON, a missing or mistyped field, a
    // value that is not a power of two from 2 to 2^30, a column outside 0 to 4, a row outside
    // what a column holds, more records in a column than it has rows.
    static std::optional<newSAve> FromJson(const std::string& text, std::string* error = nullptr);
};
