/*
 * Turns JSON text into the configuration record and the geolocation reply. Both parsers first
 * demand one JSON object, then copy it member by member through small typed readers that leave the
 * default in place when a member is absent or null. A wrong type goes to Fault, which throws or,
 * when the caller passed a problem list, adds a line and lets reading go on. The country entries
 * are read last, each with its own position as prefix.
 */
#include "systems/services/FileData.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/PrintableText.h"

namespace Pellux::Services {
namespace {
using nlohmann::json;

// Parsing runs with exceptions off, so bad syntax comes back as a discarded value and is reported
// under the record's own name. These two errors are thrown even when the caller collects problems,
// since there is nothing left to read.
json ParseObject(const std::string& text, const char* what) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw std::runtime_error(std::string(what) + ": the text is not valid JSON");
    if (!doc.is_object()) throw std::runtime_error(std::string(what) + ": the JSON is not an object");
    return doc;
}

// Returns a pointer into obj, valid only while that document lives and is not changed. A null
// value counts as absent, so {"iconUrl": null} leaves the default.
const json* Member(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

// Where a member of the wrong type goes: thrown (the game refuses the record whole), or listed
// when the record checker asks for every problem.
struct Problems {
    std::vector<std::string>* list = nullptr;
    std::string where;  // "" or "countries[2]: "
};
// Returns normally in list mode, so callers must be ready to carry on with their output untouched.
// The thrown message carries the record name but not the position prefix.
void Fault(const Problems* p, const char* what, const std::string& message) {
    if (p && p->list) {
        p->list->push_back(p->where + message);
        return;
    }
    throw std::runtime_error(std::string(what) + ": " + message);
}

// Accepts any JSON number that is whole and fits an int, and otherwise leaves out as it was. So 3
// and 3.0 both give 3, while 2.5, "3" and true go to Fault.
void Read(const json& obj, const char* key, int& out, const char* what, const Problems* p = nullptr) {
    const json* v = Member(obj, key);
    if (!v) return;
    // The unsigned test must come first, because the library's is_number_integer is true for
    // unsigned values too. 2147483648 enters this branch, fails the limit and drops through to
    // Fault instead of wrapping to a negative number.
    if (v->is_number_unsigned()) {
        if (v->get<unsigned long long>() <=
            static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
            out = static_cast<int>(v->get<unsigned long long>());
            return;
        }
    } else if (v->is_number_integer()) {
        auto n = v->get<long long>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(n);
            return;
        }
    } else if (v->is_number_float()) {
        double d = v->get<double>();
        // The range is tested before the cast, since converting a double that does not fit an int
        // is undefined behaviour.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return;
        }
    }
    Fault(p, what, std::string("\"") + key + "\" is not an integer");
}

void Read(const json& obj, const char* key, std::string& out, const char* what, const Problems* p = nullptr) {
    const json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_string()) return Fault(p, what, std::string("\"") + key + "\" is not a string");
    out = v->get<std::string>();
}

// Members the record does not know are ignored by the game; a checker names them (a typo such as
// "iconURL" would otherwise switch a setting off without a word).
void Unknown(const json& obj, std::initializer_list<const char*> known, const Problems& p) {
    if (!p.list) return;
    for (const auto& [key, value] : obj.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found)
            p.list->push_back(p.where + "unknown member \"" + engine::PrintableText(key, 100) +
                              "\" (ignored)");
    }
}
// Members the game does not use: a number or a flag where text was expected is kept as its JSON
// text rather than failing a reply whose country code is fine.
void ReadLoose(const json& obj, const char* key, std::string& out) {
    const json* v = Member(obj, key);
    if (!v) return;
    // Invalid UTF-8 is replaced in the dump, which would throw under the library's default
    // handler. A lat of 10.5 becomes the text "10.5".
    out = v->is_string() ? v->get<std::string>() : v->dump(-1, ' ', false, json::error_handler_t::replace);
}
}  // namespace

// With problems null the first wrong type throws and no record is returned. With a list, a faulty
// member keeps its default and the rest is still read.
FileData ParseFileData(const std::string& text, std::vector<std::string>* problems) {
    const char* what = "FileData";
    json doc = ParseObject(text, what);
    FileData d;
    const Problems top{problems, ""};
    const Problems* p = &top;
    Read(doc, "remoteAds", d.remoteAds, what, p);
    Read(doc, "LevelAllowADS", d.LevelAllowADS, what, p);
    Read(doc, "timeIntersitialDefault", d.timeIntersitialDefault, what, p);
    Read(doc, "timeIntersitialNext", d.timeIntersitialNext, what, p);
    Read(doc, "timeIntersitialReplay", d.timeIntersitialReplay, what, p);
    Read(doc, "firstTime", d.firstTime, what, p);
    Read(doc, "enableCrossPromotion", d.enableCrossPromotion, what, p);
    Read(doc, "iconUrl", d.iconUrl, what, p);
    Read(doc, "bannerUrl", d.bannerUrl, what, p);
    Read(doc, "videoUrl", d.videoUrl, what, p);
    Read(doc, "videoUrlEndGame", d.videoUrlEndGame, what, p);
    Read(doc, "menuShowIcon", d.menuShowIcon, what, p);
    Read(doc, "endgameShowIcon", d.endgameShowIcon, what, p);
    Read(doc, "settingShowBanner", d.settingShowBanner, what, p);
    Read(doc, "endgameShowBanner", d.endgameShowBanner, what, p);
    Read(doc, "startShowVideo", d.startShowVideo, what, p);
    Read(doc, "endgameShowVideo", d.endgameShowVideo, what, p);
    Read(doc, "androidApp", d.androidApp, what, p);
    Read(doc, "iosApp", d.iosApp, what, p);
    // A new member needs both a Read call above and its name here, or the checker reports it as
    // unknown although it is used.
    Unknown(doc,
            {"remoteAds",
             "LevelAllowADS",
             "timeIntersitialDefault",
             "timeIntersitialNext",
             "timeIntersitialReplay",
             "firstTime",
             "enableCrossPromotion",
             "iconUrl",
             "bannerUrl",
             "videoUrl",
             "videoUrlEndGame",
             "menuShowIcon",
             "endgameShowIcon",
             "settingShowBanner",
             "endgameShowBanner",
             "startShowVideo",
             "endgameShowVideo",
             "androidApp",
             "iosApp",
             "countries"},
            top);
    if (const json* list = Member(doc, "countries")) {
        if (!list->is_array()) {
            Fault(p, what, "\"countries\" is not an array");
            // Reached only in list mode, with everything but the countries already read.
            return d;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const json& entry = (*list)[i];
            const Problems at{problems, "countries[" + std::to_string(i) + "]: "};
            if (!entry.is_object()) {
                // The prefix in at already names the position when problems are listed. A thrown
                // message lacks it, so that wording names the array instead.
                Fault(&at, what,
                      problems ? "the entry is not an object" : "an entry of \"countries\" is not an object");
                // In list mode only this entry is dropped; the ones after it are still read.
                continue;
            }
            const char* cw = "FileData country";
            Country c;
            Read(entry, "code", c.code, cw, &at);
            Read(entry, "banner", c.banner, cw, &at);
            Read(entry, "inter", c.inter, cw, &at);
            Read(entry, "reward", c.reward, cw, &at);
            Read(entry, "native", c.native, cw, &at);
            Unknown(entry, {"code", "banner", "inter", "reward", "native"}, at);
            // In list mode an entry with a faulty member is kept as well, with that member empty.
            d.countries.push_back(std::move(c));
        }
    }
    return d;
}

NetworkInfo ParseNetworkInfo(const std::string& text) {
    const char* what = "NetworkInfo";
    json doc = ParseObject(text, what);
    NetworkInfo n;
    ReadLoose(doc, "businessName", n.businessName);
    ReadLoose(doc, "businessWebsite", n.businessWebsite);
    ReadLoose(doc, "city", n.city);
    ReadLoose(doc, "continent", n.continent);
    ReadLoose(doc, "country", n.country);
    // No problem list is passed, so a countryCode of 84 throws and the whole reply is refused.
    // When it is absent, the result has an empty code and no error.
    Read(doc, "countryCode", n.countryCode, what);
    ReadLoose(doc, "ipName", n.ipName);
    ReadLoose(doc, "ipType", n.ipType);
    ReadLoose(doc, "isp", n.isp);
    ReadLoose(doc, "lat", n.lat);
    ReadLoose(doc, "lon", n.lon);
    ReadLoose(doc, "org", n.org);
    ReadLoose(doc, "query", n.query);
    ReadLoose(doc, "region", n.region);
    ReadLoose(doc, "status", n.status);
    return n;
}

}  // namespace Pellux::Services
