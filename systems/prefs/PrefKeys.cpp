/*
 * Passes each typed key's reads and writes to PlayerPrefs under the key's own name, with its
 * absent value as the default of a read. The Row overloads flatten the typed keys into uniform
 * text rows, All gathers those into one table, and Find searches it. Get and Set never consult the
 * table, so a key left out of it still stores and loads but is unknown to Find.
 */
#include "systems/prefs/PrefKeys.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/storage/PlayerPrefs.h"

namespace prefkeys {

using engine::PlayerPrefs;

int IntKey::Get() const {
    return PlayerPrefs::GetInt(name, absent);
}
void IntKey::Set(int value) const {
    PlayerPrefs::SetInt(name, value);
}
float FloatKey::Get() const {
    return PlayerPrefs::GetFloat(name, absent);
}
void FloatKey::Set(float value) const {
    PlayerPrefs::SetFloat(name, value);
}
std::string StringKey::Get() const {
    return PlayerPrefs::GetString(name, absent);
}
void StringKey::Set(const std::string& value) const {
    PlayerPrefs::SetString(name, value);
}
bool StringKey::Has() const {
    return PlayerPrefs::HasKey(name);
}
int IntFamily::Get(int n) const {
    return PlayerPrefs::GetInt(Name(n), absent);
}
void IntFamily::Set(int n, int value) const {
    PlayerPrefs::SetInt(Name(n), value);
}

namespace {
// Streamed rather than put through std::to_string, which would turn 45 into "45.000000" instead of
// "45".
std::string Text(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
Declared Row(const IntKey& k) {
    return {k.name, Type::Int, false, std::to_string(k.absent)};
}
Declared Row(const FloatKey& k) {
    return {k.name, Type::Float, false, Text(k.absent)};
}
Declared Row(const StringKey& k) {
    return {k.name, Type::String, false, k.absent};
}
// The prefix stands in for the name, and the family flag tells Find to expect digits after it.
Declared Row(const IntFamily& k) {
    return {k.prefix, Type::Int, true, std::to_string(k.absent)};
}
}  // namespace

const std::vector<Declared>& All() {
    // Built on the first call and constant from then on, so the row pointers Find hands out stay
    // valid.
    static const std::vector<Declared> all = {
        Row(kEndgameNew),
        Row(kNewGameScoreOld),
        Row(kSaveScore),
        Row(kSaveBox),
        Row(kSaveBoxAll),
        Row(kSaveFloatPosition),
        Row(kSaveNextBlock),
        Row(kSaveBoxRejected),
        Row(kSaveGoldeat),
        Row(kSaveSLRD),
        Row(kSaveSLUP),
        Row(kSaveBoolFirt),
        Row(kSaveHighScore),
        Row(kSaveCheck),
        Row(kCoinGame),
        Row(kSaveThemeOK),
        Row(kSaveThemetrue),
        Row(kTrueDay),
        Row(kSelectMap),
        Row(kDailyClaimDate),
        Row(kOkrate),
        Row(kCheckVibratio),
        Row(kSoundOff),
        Row(kMusicOff),
        Row(kIsSaved),
        Row(kMaplock),
        Row(kMap),
        Row(kWindowX),
        Row(kWindowY),
        Row(kWindowWidth),
        Row(kWindowHeight),
        Row(kWindowFullscreen),
        Row(kOpenAdsOnAwake),
        Row(kTimeShowAdDefault),
        Row(kTimeShowAdNext),
        Row(kTimeShowAdReplay),
        Row(kRemoteAds),
        Row(kIsRewardRateGame),
        Row(kIsFreeContinue),
        Row(kEnableVideoOnStart),
        Row(kEnableVideoOnEndgame),
        Row(kEnableIconOnMenu),
        Row(kEnableIconOnEndgame),
        Row(kEnableBannerOnSetting),
        Row(kEnableBannerOnEndGame),
    };
    return all;
}

const Declared* Find(std::string_view key) {
    for (const Declared& d : All()) {
        if (!d.family && key == d.name) return &d;
        // The size test demands at least one character after the prefix: "SaveThemeOK0" leaves "0"
        // and matches, while a bare "SaveThemeOK" finds nothing.
        if (d.family && key.size() > d.name.size() && key.substr(0, d.name.size()) == d.name) {
            const std::string_view n = key.substr(d.name.size());
            // Digits alone keep "Maplock" out of the "Map" family; a negative member such as
            // "Map-1" is not found either. The cast is needed because isdigit is undefined for
            // negative char values.
            if (std::all_of(n.begin(), n.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                return &d;
        }
    }
    return nullptr;
}

}  // namespace prefkeys
