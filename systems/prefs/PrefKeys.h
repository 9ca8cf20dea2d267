#pragma once
// Every preference key of the game, declared once with its type and the value a read returns when
// it was never written. Code reads and writes through these, so a misspelt key fails to compile
// instead of quietly making a new one; All() is the same list for the script runner's `pref`
// command and the tests.
#include <string>
#include <string_view>
#include <vector>

namespace prefkeys {

enum class Type { Int, Float, String };

struct IntKey {
    const char* name;
    int absent = 0;
    int Get() const;
    void Set(int value) const;
    // Flags are ints read as "is 1".
    bool IsOne() const { return Get() == 1; }
};

struct FloatKey {
    const char* name;
    float absent = 0;
    float Get() const;
    void Set(float value) const;
};

struct StringKey {
    const char* name;
    const char* absent = "";
    std::string Get() const;
    void Set(const std::string& value) const;
    bool Has() const;
};

// A family: a fixed text followed by a decimal number ("SaveThemeOK" + 0 is "SaveThemeOK0").
struct IntFamily {
    const char* prefix;
    int absent = 0;
    std::string Name(int n) const { return prefix + std::to_string(n); }
    int Get(int n) const;
    void Set(int n, int value) const;
    bool IsOne(int n) const { return Get(n) == 1; }
};

// ---- the game in progress ----
inline constexpr IntKey kEndgameNew{"endgame_new"};            // 1: the next play scene continues
inline constexpr IntKey kNewGameScoreOld{"new_gameScoreOld"};  // 1: the next new game keeps the score
inline constexpr IntKey kSaveScore{"Save_Score"};
inline constexpr StringKey kSaveBox{"Save_Box"};  // the saved board's JSON
inline constexpr IntKey kSaveBoxAll{"Save_BoxAll"};
inline constexpr FloatKey kSaveFloatPosition{"Save_floatPosition"};
inline constexpr IntKey kSaveNextBlock{"Save_NextBlock"};         // the next block's value with the board
inline constexpr StringKey kSaveBoxRejected{"Save_BoxRejected"};  // a saved board that could not be read
inline constexpr IntKey kSaveGoldeat{"save_goldeat"};
inline constexpr IntKey kSaveSLRD{"save_SLRD"};
inline constexpr IntKey kSaveSLUP{"save_SLUP"};
inline constexpr IntKey kSaveBoolFirt{"save_boolFirt"};

// ---- kept across games ----
inline constexpr IntKey kSaveHighScore{"Save_highScore"};
inline constexpr IntFamily kSaveCheck{"Save_check"};  // + a milestone's value: its reward was given
inline constexpr IntKey kCoinGame{"CoinGame"};
inline constexpr IntFamily kSaveThemeOK{"SaveThemeOK"};      // + theme: owned
inline constexpr IntFamily kSaveThemetrue{"SaveThemetrue"};  // + theme: in use
inline constexpr IntKey kTrueDay{"trueDay"};
inline constexpr IntKey kSelectMap{"selectMap"};
inline constexpr IntKey kDailyClaimDate{"dailyClaimDate"};  // the date a claim was decided for
inline constexpr IntKey kOkrate{"okrate"};
inline constexpr IntKey kCheckVibratio{"check_Vibratio"};
inline constexpr IntKey kSoundOff{"sound_off"};
inline constexpr IntKey kMusicOff{"music_off"};
inline constexpr StringKey kIsSaved{"is_saved"};
inline constexpr IntKey kMaplock{"Maplock"};
inline constexpr IntFamily kMap{"Map"};
// The desktop window as it was left: its windowed place and size, and 1 when full screen.
inline constexpr IntKey kWindowX{"Window_X"};
inline constexpr IntKey kWindowY{"Window_Y"};
inline constexpr IntKey kWindowWidth{"Window_Width"};
inline constexpr IntKey kWindowHeight{"Window_Height"};
inline constexpr IntKey kWindowFullscreen{"Window_Fullscreen"};

// ---- services and promotion ----
inline constexpr IntKey kOpenAdsOnAwake{"OpenAdsOnAwake"};
inline constexpr FloatKey kTimeShowAdDefault{"TimeShowAdDefault", 45};
inline constexpr FloatKey kTimeShowAdNext{"TimeShowAdNext", 10};
inline constexpr FloatKey kTimeShowAdReplay{"TimeShowAdReplay", 15};
inline constexpr IntKey kRemoteAds{"RemoteAds", 1};
inline constexpr IntKey kIsRewardRateGame{"IsRewardRateGame"};
inline constexpr IntKey kIsFreeContinue{"IsFreeContinue"};
inline constexpr IntKey kEnableVideoOnStart{"EnableVideoOnStart"};
inline constexpr IntKey kEnableVideoOnEndgame{"EnableVideoOnEndgame"};
inline constexpr IntKey kEnableIconOnMenu{"EnableIconOnMenu"};
inline constexpr IntKey kEnableIconOnEndgame{"EnableIconOnEndgame"};
inline constexpr IntKey kEnableBannerOnSetting{"EnableBannerOnSetting"};
inline constexpr IntKey kEnableBannerOnEndGame{"EnableBannerOnEndGame"};

// One row of the table.
struct Declared {
    std::string_view name;  // a family's prefix
    Type type;
    bool family;
    std::string absent;  // as text: "0", "45", ""
};
// Every key above, in this order.
const std::vector<Declared>& All();
// The declaration a stored key belongs to (a family's member: its prefix followed by digits), or
// null for a key nobody declared.
const Declared* Find(std::string_view key);

}  // namespace prefkeys
