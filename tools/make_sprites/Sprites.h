#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace make_sprites {

enum class Texture { Wood, Paper, Water };

// One block face per value from 2 to 2^20.
constexpr int kFaceCount = 20;

// Everything that differs between the three themes. The line and text colours repeat the
// palette the game applies at run time, so the art sits well under them.
struct Theme {
    int index = 0;
    Texture texture = Texture::Wood;
    Color line;       // board lines tint
    Color scoreText;  // score labels
    Color screenTop, screenBottom;
    Color board, boardLane, boardFrame;
    Color bar, barDark, barTrim;
    Color frame, frameDark, inner, innerDark, trim;
    Color iconFace, iconColor;
    Color lock, lockMark;
    Color yellow, green, blue, grey, red;
    Color ribbon;
    // Shape of tiles and buttons: corner radius of a 160 px tile, lip depth, gloss strength.
    float tileRadius = 28, tileLip = 11, gloss = 0.24f;
    std::array<Color, kFaceCount> faces;
};

const Theme& ThemeFor(int index);

struct Sprite {
    std::string name;  // file name without ".png"
    Canvas image;
};

// Every sprite of one theme, in a stable order, the booster faces in the theme's colours too.
std::vector<Sprite> MakeTheme(int index, const std::string& fontDir);

}  // namespace make_sprites
