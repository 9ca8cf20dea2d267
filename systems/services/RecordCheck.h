#pragma once
// The configuration record's checker, for operators (pellux --check-record FILE) and for the game,
// which logs the same lines as warnings whenever it applies a record. A problem is what the game
// would quietly get wrong: an unknown network name (skipped), no "global" entry (empty lists for
// every country without its own), a country code that can never match, an address that is never
// fetched, a flag out of its range, a member of the wrong type or of an unknown name.
#include <string>
#include <vector>

#include "systems/services/FileData.h"

namespace Pellux::Services {

// One line per problem of a parsed record, in the record's order.
std::vector<std::string> CheckRecord(const FileData& record);

struct RecordCheckResult {
    bool readable = false;              // the text is a record (or a document holding one)
    std::vector<std::string> problems;  // everything found, types and names first
};
// The text of a remote-configuration document (the JSON object whose "mobile_ads_android" member
// holds the record as a string) or of a bare record.
RecordCheckResult CheckRecordText(const std::string& text, const std::string& key = "mobile_ads_android");

}  // namespace Pellux::Services
