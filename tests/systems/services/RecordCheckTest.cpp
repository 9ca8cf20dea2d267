// The record checker: each mistake an operator makes in a record gives its own line, a sound record
// none.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "systems/services/RecordCheck.h"

namespace {

using Pellux::Services::CheckRecordText;

// Record puts this entry first in the list, which is why a case's own entries are numbered from
// countries[1] in the expected lines.
const char* kGlobal =
    R"({"code": "global", "banner": "ADMOB", "inter": "ADMOB", "reward": "ADMOB", "native": "ADMOB"})";

// A sound record with `extra` members added at the top and `entries` beside the global one.
std::string Record(const std::string& extra, const std::string& entries = "") {
    // The separating commas are added only beside a non-empty part, so callers pass members and
    // entries without a leading or trailing comma. With both arguments empty the result is a sound
    // record whose list holds the global entry alone.
    return R"({"remoteAds": 1, "firstTime": 1, )" + extra + (extra.empty() ? "" : ", ") +
           R"("countries": [)" + kGlobal + (entries.empty() ? "" : ", ") + entries + "]}";
}

// The whole list of problems is compared, in order and in number, so a case also fails on a line
// that it does not expect.
TEST(RecordCheck, EachMistakeIsOneLine) {
    struct Case {
        std::string name, text;
        std::vector<std::string> problems;  // the whole list, each the start of its line
    };
    // Network lists are split at the hyphen, so "ADMOB--FAN" holds an empty name between its two
    // good ones. Among the country codes only the second "VN", at index 5, is reported, as the
    // first one is the entry in use. The out-of-range flags are written as a whole record, since
    // Record sets remoteAds and firstTime itself and would give them twice.
    const std::vector<Case> cases = {
        {"sound",
         Record(R"("iconUrl": "https://cdn.test/i.png")", R"({"code": "VN", "banner": "FAN-ADMOB"})"),
         {}},
        {"sound, as the remote document holds it",
         R"({"mobile_ads_android": )" + nlohmann::json(Record("")).dump() + "}",
         {}},
        {"unknown network",
         Record("", R"({"code": "VN", "banner": "ADMOB-FB", "inter": "ADMOB--FAN"})"),
         {R"(countries[1].banner "ADMOB-FB": unknown network "FB")",
          R"(countries[1].inter "ADMOB--FAN": an empty network name)"}},
        {"native with two",
         Record("", R"({"code": "VN", "native": "ADMOB-FAN"})"),
         {R"(countries[1].native "ADMOB-FAN": one network only)"}},
        {"no global",
         R"({"remoteAds": 1, "countries": [{"code": "VN", "banner": "ADMOB"}]})",
         {R"(no "global" entry in "countries")"}},
        {"no countries at all", R"({"remoteAds": 1})", {R"(no "global" entry in "countries")"}},
        {"country codes",
         Record("", R"({"code": "vn"}, {"code": "USA"}, {"code": ""}, {"code": "VN"}, {"code": "VN"})"),
         {R"(countries[1].code "vn": a country code is two upper-case letters)",
          R"(countries[2].code "USA": a country code)", R"(countries[3].code "": a country code)",
          R"(countries[5].code "VN": a second entry for it is never used)"}},
        {"addresses",
         Record(
             R"("iconUrl": "cdn.test/i.png", "bannerUrl": "ftp://cdn.test/b.png", "videoUrl": "/v.mp4", "videoUrlEndGame": "http://cdn.test/e.mp4")"),
         {R"(iconUrl "cdn.test/i.png": not an absolute http(s) address)",
          R"(bannerUrl "ftp://cdn.test/b.png": not an)", R"(videoUrl "/v.mp4": not an)"}},
        {"flags out of range",
         R"({"remoteAds": 3, "firstTime": 2, "enableCrossPromotion": -1, "startShowVideo": 7, "timeIntersitialNext": -5, "countries": [)" +
             std::string(kGlobal) + "]}",
         {"remoteAds 3: 1 (the default interval) or 2", "timeIntersitialNext -5: seconds, not negative",
          "firstTime 2: 0 or 1", "enableCrossPromotion -1: 0 or 1", "startShowVideo 7: 0 or 1"}},
        {"wrong types",
         Record(R"("timeIntersitialDefault": "30", "iconUrl": 5)",
                R"({"code": "VN", "banner": ["ADMOB"]}, 7)"),
         {R"("timeIntersitialDefault" is not an integer)", R"("iconUrl" is not a string)",
          R"(countries[1]: "banner" is not a string)", "countries[2]: the entry is not an object"}},
        {"countries not a list",
         R"({"remoteAds": 1, "countries": {"code": "global"}})",
         {R"("countries" is not an array)", R"(no "global" entry)"}},
        {"unknown members",
         Record(R"("iconURL": "https://cdn.test/i.png")", R"({"code": "VN", "Banner": "FAN"})"),
         {R"(unknown member "iconURL" (ignored))", R"(countries[1]: unknown member "Banner" (ignored))"}},
        {"record not a string in the document",
         R"({"mobile_ads_android": {"remoteAds": 1}})",
         {R"("mobile_ads_android" of the document is not a string)"}},
        {"not JSON", "{\"remoteAds\": ", {"FileData: the text is not valid JSON"}},
    };
    // Each case runs under its name as a trace, so a failure inside the shared loop can be told
    // apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = CheckRecordText(c.text).problems;
        // This has to stop the test when the counts differ, because the loop below uses one index
        // for both lists and would run past the end of the shorter one.
        ASSERT_EQ(got.size(), c.problems.size()) << ::testing::PrintToString(got);
        // rfind with position 0 matches only at the start of the line, so the expected text may
        // leave out the line's tail.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].rfind(c.problems[i], 0), 0u) << got[i];
    }
}

}  // namespace
