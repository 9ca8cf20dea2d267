#pragma once
// The records of the services bootstrap: the configuration record (remote, or the copy that ships
// as "jsonData"), its per-country ad network choice, and the geolocation reply.
#include <string>
#include <vector>

namespace Pellux::Services {

struct Country {
    std::string code;  // as the geolocation endpoint reports it; "global" is the fallback entry
    std::string banner, inter, reward;  // network tokens joined by "-", in trial order
    std::string native;                 // one token; only "ADMOB" enables native ads
};

struct FileData {
    int remoteAds = 0;
    int LevelAllowADS = 0;
    int timeIntersitialDefault = 0;
    int timeIntersitialNext = 0;
    int timeIntersitialReplay = 0;
    int firstTime = 0;
    int enableCrossPromotion = 0;
    std::string iconUrl, bannerUrl, videoUrl, videoUrlEndGame;
    int menuShowIcon = 0;
    int endgameShowIcon = 0;
    int settingShowBanner = 0;
    int endgameShowBanner = 0;
    int startShowVideo = 0;
    int endgameShowVideo = 0;
    std::string androidApp, iosApp;
    std::vector<Country> countries;
};

struct NetworkInfo {
    std::string businessName, businessWebsite, city, continent, country, countryCode, ipName, ipType, isp,
        lat, lon, org, query, region, status;
};

// Absent members (and null ones) keep their defaults; unknown members are ignored. Text that is
// not one JSON object throws std::runtime_error with a message that names what is wrong, and so
// does a member of the wrong type, unless `problems` is given: then each member of the wrong type
// and each unknown member is listed there (as "countries[1]: \"banner\" is not a string") and the
// rest read. Of the geolocation reply only countryCode is held to its type; the members nobody
// reads keep a number or a flag as its JSON text.
FileData ParseFileData(const std::string& text, std::vector<std::string>* problems = nullptr);
NetworkInfo ParseNetworkInfo(const std::string& text);

}  // namespace Pellux::Services
