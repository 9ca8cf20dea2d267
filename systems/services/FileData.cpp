/*
 * Turns JSON text into the configuration record and the geolocation reply. Both parsers first
 * require one JSON object, then read member by member into a record that starts with its defaults.
 * The strict readers throw at the first bad member, so a caller gets a whole record or none, never
 * a half-filled one.
 */
#include "systems/services/FileData.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Pellux::Services {
namespace {
using nlohmann::json;

json ParseObject(const std::string& text, const char* what) {
    // The false turns off the library's own exceptions; a syntax error comes back as a discarded
    // value and is reported with the record's name instead.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw std::runtime_error(std::string(what) + ": the text is not valid JSON");
    if (!doc.is_object()) throw std::runtime_error(std::string(what) + ": the JSON is not an object");
    return doc;
}

// Treats a JSON null like a missing member. The pointer leads into obj, so it must not be used
// after the document is gone.
const json* Member(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

void Read(const json& obj, const char* key, int& out, const char* what) {
    const json* v = Member(obj, key);
    if (!v) return;
    // Unsigned values are tested first because is_number_integer is true for them too. Read as
    // long long, 18446744073709551615 would turn into -1 and pass the range check below.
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
        // Whole numbers written as floats are accepted: 30.0 gives 30, while 30.5 and 3e9 fall
        // through to the throw. The range is checked before the cast, since casting a double that
        // does not fit an int is undefined.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return;
        }
    }
    // Wrong types and numbers out of range both end here: "5" in quotes, true and 2147483648 are
    // all refused.
    throw std::runtime_error(std::string(what) + ": \"" + key + "\" is not an integer");
}

void Read(const json& obj, const char* key, std::string& out, const char* what) {
    const json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_string()) throw std::runtime_error(std::string(what) + ": \"" + key + "\" is not a string");
    out = v->get<std::string>();
}
// Members the game does not use: a number or a flag where text was expected is kept as its JSON
// text rather than failing a reply whose country code is fine.
void ReadLoose(const json& obj, const char* key, std::string& out) {
    const json* v = Member(obj, key);
    if (!v) return;
    // A latitude sent as 10.5 becomes the text "10.5", and true becomes "true". The replace
    // handler keeps dump from throwing on broken UTF-8.
    out = v->is_string() ? v->get<std::string>() : v->dump(-1, ' ', false, json::error_handler_t::replace);
}
}  // namespace

FileData ParseFileData(const std::string& text) {
    const char* what = "FileData";
    json doc = ParseObject(text, what);
    FileData d;
    Read(doc, "remoteAds", d.remoteAds, what);
    Read(doc, "LevelAllowADS", d.LevelAllowADS, what);
    Read(doc, "timeIntersitialDefault", d.timeIntersitialDefault, what);
    Read(doc, "timeIntersitialNext", d.timeIntersitialNext, what);
    Read(doc, "timeIntersitialReplay", d.timeIntersitialReplay, what);
    Read(doc, "firstTime", d.firstTime, what);
    Read(doc, "enableCrossPromotion", d.enableCrossPromotion, what);
    Read(doc, "iconUrl", d.iconUrl, what);
    Read(doc, "bannerUrl", d.bannerUrl, what);
    Read(doc, "videoUrl", d.videoUrl, what);
    Read(doc, "videoUrlEndGame", d.videoUrlEndGame, what);
    Read(doc, "menuShowIcon", d.menuShowIcon, what);
    Read(doc, "endgameShowIcon", d.endgameShowIcon, what);
    Read(doc, "settingShowBanner", d.settingShowBanner, what);
    Read(doc, "endgameShowBanner", d.endgameShowBanner, what);
    Read(doc, "startShowVideo", d.startShowVideo, what);
    Read(doc, "endgameShowVideo", d.endgameShowVideo, what);
    Read(doc, "androidApp", d.androidApp, what);
    Read(doc, "iosApp", d.iosApp, what);
    // A missing list leaves countries empty, which is valid. The order of the entries is kept, and
    // it matters: SetUpAds takes the first one whose code fits.
    if (const json* list = Member(doc, "countries")) {
        if (!list->is_array()) throw std::runtime_error("FileData: \"countries\" is not an array");
        for (const json& entry : *list) {
            if (!entry.is_object())
                throw std::runtime_error("FileData: an entry of \"countries\" is not an object");
            const char* cw = "FileData country";
            // Members missing from an entry stay empty, and SetUpAds fills an empty choice from
            // the "global" entry.
            Country c;
            Read(entry, "code", c.code, cw);
            Read(entry, "banner", c.banner, cw);
            Read(entry, "inter", c.inter, cw);
            Read(entry, "reward", c.reward, cw);
            Read(entry, "native", c.native, cw);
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
    // The one strict read of this reply: a countryCode that is a number throws, and the controller
    // then turns to the shipped record.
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
