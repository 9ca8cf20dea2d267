/*
 * Checks a configuration record for values that parse but would not work, and words each finding
 * as one line. CheckRecordText finds the record in the text, has ParseFileData list wrong types
 * and unknown names, then appends what CheckRecord finds in the values. CheckRecord goes through
 * the numbers, the addresses and the countries in turn, and reports a missing "global" entry last.
 * Nothing is corrected: the functions only read the record and return text.
 */
#include "systems/services/RecordCheck.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/PrintableText.h"
#include "engine/net/WebRequests.h"

namespace Pellux::Services {
namespace {

// The names are compared exactly, so "admob" is unknown. CheckList spells the same names out in
// its message, and the two must be changed together.
constexpr const char* kNetworks[] = {"ADMOB", "APPLOVIN", "FAN", "VIREO"};

std::string Quoted(const std::string& text) {
    return "\"" + engine::PrintableText(text, 200) + "\"";
}

bool KnownNetwork(const std::string& token) {
    for (const char* n : kNetworks)
        if (token == n) return true;
    return false;
}

// Splits a list at each "-" and reports every piece that is empty or unknown. "ADMOB--FAN" gives
// ADMOB, an empty piece and FAN: three tokens and one problem. With single set, more than one
// token is a problem of its own.
void CheckList(const std::string& where, const std::string& value, bool single,
               std::vector<std::string>& out) {
    // An empty list is allowed; without this return the loop would see one empty token and report
    // it.
    if (value.empty()) return;
    size_t start = 0, tokens = 0;
    for (;;) {
        const size_t end = value.find('-', start);
        // With a trailing "-", start equals the length, where substr still gives an empty string.
        // "FAN-" therefore ends with an empty piece that is reported.
        const std::string token =
            value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        ++tokens;
        if (token.empty())
            out.push_back(where + " " + Quoted(value) +
                          ": an empty network name (two \"-\" in a row, or one at an end)");
        else if (!KnownNetwork(token))
            out.push_back(where + " " + Quoted(value) + ": unknown network " + Quoted(token) +
                          " (known: ADMOB, APPLOVIN, FAN, VIREO); it is skipped");
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (single && tokens > 1)
        out.push_back(where + " " + Quoted(value) + ": one network only; only \"ADMOB\" serves native ads");
}

bool CountryCodeShape(const std::string& code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

}  // namespace

std::vector<std::string> CheckRecord(const FileData& r) {
    std::vector<std::string> out;
    // Both limits are inclusive, and a value within them adds nothing.
    auto range = [&](const char* name, int value, int low, int high, const char* meaning) {
        if (value < low || value > high)
            out.push_back(std::string(name) + " " + std::to_string(value) + ": " + meaning);
    };
    // Zero is out of range here, so a record without remoteAds, which keeps the default 0, is
    // reported. For the numbers below the default passes.
    range("remoteAds", r.remoteAds, 1, 2, "1 (the default interval) or 2 (the next/replay skip mode)");
    range("LevelAllowADS", r.LevelAllowADS, 0, 1 << 30, "not negative");
    range("timeIntersitialDefault", r.timeIntersitialDefault, 0, 1 << 30, "seconds, not negative");
    range("timeIntersitialNext", r.timeIntersitialNext, 0, 1 << 30, "seconds, not negative");
    range("timeIntersitialReplay", r.timeIntersitialReplay, 0, 1 << 30, "seconds, not negative");
    const char* flag = "0 or 1";
    range("firstTime", r.firstTime, 0, 1, flag);
    range("enableCrossPromotion", r.enableCrossPromotion, 0, 1,
          "0 or 1 (anything but 1 switches the promotion off)");
    range("menuShowIcon", r.menuShowIcon, 0, 1, flag);
    range("endgameShowIcon", r.endgameShowIcon, 0, 1, flag);
    range("settingShowBanner", r.settingShowBanner, 0, 1, flag);
    range("endgameShowBanner", r.endgameShowBanner, 0, 1, flag);
    range("startShowVideo", r.startShowVideo, 0, 1, flag);
    range("endgameShowVideo", r.endgameShowVideo, 0, 1, flag);
    // The pairs hold pointers, so the loop reads the record's own strings without copying them.
    for (auto [name, url] :
         {std::pair{"iconUrl", &r.iconUrl}, std::pair{"bannerUrl", &r.bannerUrl},
          std::pair{"videoUrl", &r.videoUrl}, std::pair{"videoUrlEndGame", &r.videoUrlEndGame}}) {
        if (url->empty()) continue;
        // CheckUrl answers with the reason for a refusal; an empty answer means the address is
        // accepted.
        if (std::string why = engine::WebRequests::CheckUrl(*url); !why.empty())
            out.push_back(std::string(name) + " " + Quoted(*url) +
                          ": not an absolute http(s) address that is fetched (" + why + ")");
    }
    bool global = false;
    std::vector<std::string> seen;
    for (size_t i = 0; i < r.countries.size(); ++i) {
        const Country& c = r.countries[i];
        const std::string at = "countries[" + std::to_string(i) + "]";
        if (c.code == "global") {
            if (global) out.push_back(at + ".code \"global\": a second \"global\" entry is never used");
            global = true;
        } else if (!CountryCodeShape(c.code)) {
            out.push_back(
                at + ".code " + Quoted(c.code) +
                ": a country code is two upper-case letters (or \"global\"); this entry never matches");
        } else {
            for (const auto& s : seen)
                if (s == c.code)
                    out.push_back(at + ".code " + Quoted(c.code) + ": a second entry for it is never used");
            // Only well-formed codes are remembered, so a malformed code that appears twice is
            // reported for its shape each time and not as a duplicate.
            seen.push_back(c.code);
        }
        CheckList(at + ".banner", c.banner, false, out);
        CheckList(at + ".inter", c.inter, false, out);
        CheckList(at + ".reward", c.reward, false, out);
        CheckList(at + ".native", c.native, true, out);
    }
    if (!global)
        out.push_back(
            "no \"global\" entry in \"countries\": a country without an entry of its own, and every list an "
            "entry "
            "leaves empty, gets no networks");
    return out;
}

// Takes either form of text: if the outer object has a member called key, its string is the
// record, otherwise the whole text is.
RecordCheckResult CheckRecordText(const std::string& text, const std::string& key) {
    RecordCheckResult result;
    std::string record = text;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // Text that is not JSON is not an object either, so it passes on to ParseFileData, whose
    // exception supplies the message.
    if (doc.is_object() && doc.contains(key)) {
        if (!doc[key].is_string()) {
            result.problems.push_back(
                "\"" + key + "\" of the document is not a string (it holds the record as JSON text)");
            return result;
        }
        record = doc[key].get<std::string>();
    }
    FileData parsed;
    try {
        // Wrong types land in the list without stopping the parse. The catch is for text that is
        // not a JSON object, and there readable stays false.
        parsed = ParseFileData(record, &result.problems);
    } catch (const std::exception& e) {
        result.problems.push_back(e.what());
        return result;
    }
    result.readable = true;
    // A faulty member was left at its default and is now checked with that. So "remoteAds": "1"
    // gives two lines: not an integer, then 0 out of range.
    for (auto& p : CheckRecord(parsed)) result.problems.push_back(std::move(p));
    return result;
}

}  // namespace Pellux::Services
