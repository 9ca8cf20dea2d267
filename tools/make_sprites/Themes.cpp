#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace make_sprites {

namespace {

// OKLCH to sRGB, pulling chroma in until the colour fits the gamut.
Color Oklch(float L, float C, float hueDegrees) {
    auto encode = [](float v) {
        return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
    };
    float h = hueDegrees * 3.14159265f / 180;
    for (int attempt = 0; attempt < 40; ++attempt, C *= 0.95f) {
        float a = C * std::cos(h), b = C * std::sin(h);
        float l = L + 0.3963377774f * a + 0.2158037573f * b;
        float m = L - 0.1055613458f * a - 0.0638541728f * b;
        float s = L - 0.0894841775f * a - 1.2914855480f * b;
        l = l * l * l;
        m = m * m * m;
        s = s * s * s;
        float r = 4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s;
        float g = -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s;
        float bl = -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s;
        const float e = 0.001f;
        bool inside = r >= -e && r <= 1 + e && g >= -e && g <= 1 + e && bl >= -e && bl <= 1 + e;
        if (inside || attempt == 39)
            return {encode(std::clamp(r, 0.f, 1.f)), encode(std::clamp(g, 0.f, 1.f)),
                    encode(std::clamp(bl, 0.f, 1.f)), 1};
    }
    return {};
}

// Twelve named hues round the wheel (OKLCH angles): red, orange, yellow, yellow-green, green,
// teal, cyan, blue, indigo, violet, magenta, pink.
constexpr float kHues[12] = {27, 55, 95, 128, 148, 182, 218, 258, 282, 305, 335, 0};

struct Tone {
    float L, C;
};

// Lightness of the faces, six steps that repeat: light and dark alternate, and no two of six
// neighbouring values share a step, so the faces stay apart without their hue (in grey, and for
// players who do not tell red from green). The light steps carry dark numbers, the dark ones white.
constexpr float kLadder[6] = {0.95f, 0.52f, 0.85f, 0.42f, 0.75f, 0.62f};

// Faces step round the wheel by a stride that is prime to 12, so neighbours sit far apart in hue,
// and down the lightness ladder. The second round of twelve would land on the first round's hues
// and steps again (2 and 8192 alike): it takes the hues halfway between the named ones, across
// the wheel, two steps on along the ladder (light and dark still alternate), and other chroma.
std::array<Color, kFaceCount> CyclePalette(int start, int stride, Tone light0, Tone dark0, Tone light1,
                                           Tone dark1) {
    std::array<Color, kFaceCount> out;
    for (int i = 0; i < kFaceCount; ++i) {
        bool second = i >= 12;
        int pos = ((start + stride * i + (second ? 6 : 0)) % 12 + 12) % 12;
        float L = kLadder[(i + (second ? 2 : 0)) % 6];
        bool light = L > 0.7f;
        float C = light ? (second ? light1.C : light0.C) : (second ? dark1.C : dark0.C);
        float hue = kHues[pos];
        if (second) {
            float next = kHues[(pos + 1) % 12];
            if (next < hue) next += 360;
            hue = std::fmod((hue + next) / 2, 360.f);
        }
        out[i] = Oklch(L, C, hue);
    }
    return out;
}

Theme MakeWood() {
    Theme t;
    t.index = 0;
    t.texture = Texture::Wood;
    t.line = Hex("#776852");
    t.scoreText = Hex("#FFEE6B");
    t.screenTop = Hex("#4A3220");
    t.screenBottom = Hex("#24170E");
    t.board = Hex("#2B1C12");
    t.boardLane = Hex("#35241A");
    t.boardFrame = Hex("#776852");
    t.bar = Hex("#7A5434");
    t.barDark = Hex("#4A301D");
    t.barTrim = Hex("#D9B45A");
    t.frame = Hex("#9A6A40");
    t.frameDark = Hex("#5E3C22");
    t.inner = Hex("#4C3424");
    t.innerDark = Hex("#35241A");
    t.trim = Hex("#E0B65C");
    t.iconFace = Hex("#8E6038");
    t.iconColor = Hex("#FFEE6B");
    t.lock = Hex("#6F6455");
    t.lockMark = Hex("#B8AC99");
    t.yellow = Hex("#FFC83D");
    t.green = Hex("#5DB847");
    t.blue = Hex("#3D95D8");
    t.grey = Hex("#9C948A");
    t.red = Hex("#D9503F");
    t.ribbon = Hex("#C0392B");
    t.faces = CyclePalette(2, 7, {0.92f, 0.09f}, {0.60f, 0.16f}, {0.87f, 0.13f}, {0.46f, 0.14f});
    t.faces[0] = Oklch(0.95f, 0.06f, 88);
    return t;
}

Theme MakePaper() {
    Theme t;
    t.index = 1;
    t.texture = Texture::Paper;
    t.line = Hex("#AFA495");
    t.scoreText = Hex("#FFFFFF");
    t.screenTop = Hex("#F3EFE8");
    t.screenBottom = Hex("#E2DCD2");
    t.board = Hex("#E8E2D8");
    t.boardLane = Hex("#DFD8CC");
    t.boardFrame = Hex("#AFA495");
    t.bar = Hex("#A99E8F");
    t.barDark = Hex("#877C6E");
    t.barTrim = Hex("#F7F3EC");
    t.frame = Hex("#C4BAAC");
    t.frameDark = Hex("#998E7F");
    t.inner = Hex("#FFFDF8");
    t.innerDark = Hex("#F0EBE2");
    t.trim = Hex("#AFA495");
    t.iconFace = Hex("#FBF9F5");
    t.iconColor = Hex("#857A6B");
    t.lock = Hex("#CCC4B8");
    t.lockMark = Hex("#8F8475");
    t.yellow = Hex("#F6C445");
    t.green = Hex("#6CC36A");
    t.blue = Hex("#5AA7E4");
    t.grey = Hex("#B7B0A6");
    t.red = Hex("#E2695D");
    t.ribbon = Hex("#E48A6C");
    t.tileRadius = 20;
    t.tileLip = 8;
    t.gloss = 0.1f;
    // Inks on paper: soft pastels against deep, greyed tones.
    t.faces = CyclePalette(2, 5, {0.92f, 0.045f}, {0.56f, 0.08f}, {0.85f, 0.08f}, {0.44f, 0.08f});
    return t;
}

Theme MakeWater() {
    Theme t;
    t.index = 2;
    t.texture = Texture::Water;
    t.line = Hex("#5BB3AB");
    t.scoreText = Hex("#FDEE93");
    t.screenTop = Hex("#12625C");
    t.screenBottom = Hex("#083736");
    t.board = Hex("#0A3B39");
    t.boardLane = Hex("#0D4643");
    t.boardFrame = Hex("#5BB3AB");
    t.bar = Hex("#1C7C74");
    t.barDark = Hex("#0E4E49");
    t.barTrim = Hex("#8FD9CF");
    t.frame = Hex("#1F8A81");
    t.frameDark = Hex("#10544F");
    t.inner = Hex("#EAF7F2");
    t.innerDark = Hex("#D2EDE5");
    t.trim = Hex("#FDEE93");
    t.iconFace = Hex("#26978D");
    t.iconColor = Hex("#FDEE93");
    t.lock = Hex("#3F716D");
    t.lockMark = Hex("#8CC3BC");
    t.yellow = Hex("#FFD43B");
    t.green = Hex("#51CF66");
    t.blue = Hex("#339AF0");
    t.grey = Hex("#8EA8A5");
    t.red = Hex("#FA5A4F");
    t.ribbon = Hex("#F08A3C");
    t.tileRadius = 38;
    t.tileLip = 12;
    t.gloss = 0.34f;
    // Candy colours that stand out on deep water.
    t.faces = CyclePalette(11, 7, {0.92f, 0.08f}, {0.62f, 0.19f}, {0.86f, 0.14f}, {0.48f, 0.17f});
    return t;
}

}  // namespace

const Theme& ThemeFor(int index) {
    static const Theme themes[3] = {MakeWood(), MakePaper(), MakeWater()};
    return themes[index < 0 || index > 2 ? 0 : index];
}

}  // namespace make_sprites
