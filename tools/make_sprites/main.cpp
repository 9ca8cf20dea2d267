// make_sprites: draws the theme sprites of the game into assets/sprite<N>/.
//
//   make_sprites [--out DIR] [--theme N]... [--fonts DIR] [--contact-sheet FILE]
//
// Everything is drawn from code on software surfaces; no window and no video driver are needed.
// The same build writes byte-identical files on every run.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Sprites.h"

namespace fs = std::filesystem;
using namespace make_sprites;

namespace {

void Usage() {
    std::printf(
        "usage: make_sprites [--out DIR] [--theme N]... [--fonts DIR] [--contact-sheet FILE]\n"
        "  --out DIR             assets folder to write sprite0/ sprite1/ sprite2/ into (default: assets)\n"
        "  --theme N             only this theme (0, 1 or 2); may be repeated (default: all)\n"
        "  --fonts DIR           folder holding DejaVuSans-Bold.ttf (default: "
        "/usr/share/fonts/truetype/dejavu)\n"
        "  --contact-sheet FILE  also write an overview PNG per theme: FILE with -<N> before the "
        "extension\n");
}

// Lays the sprites out on a chequered sheet, each scaled into a labelled cell.
Canvas ContactSheet(const std::vector<Sprite>& sprites, const std::string& fontDir) {
    const int cell = 190, label = 26, columns = 10, pad = 8;
    // Rounds up so a part-filled last row still gets its space: 41 sprites give (41 + 9) / 10 = 5
    // rows.
    int rows = static_cast<int>((sprites.size() + columns - 1) / columns);
    Canvas sheet(columns * cell, rows * (cell + label));
    Shape all =
        shape::RoundRect({0, 0, static_cast<float>(sheet.Width()), static_cast<float>(sheet.Height())}, 0);
    sheet.FillFunction(all, [](int x, int y) {
        // Squares of 12 px in two mid greys, so that clear or half-clear parts of a sprite can be
        // told from painted ones.
        bool dark = ((x / 12) + (y / 12)) % 2 == 0;
        return dark ? Hex("#7F8790") : Hex("#98A0A8");
    });
    TextStyle labelStyle{fontDir + "/DejaVuSans.ttf", cell - 8.f, 12, 0.75f};
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Canvas& img = sprites[i].image;
        float x0 = static_cast<float>((i % columns) * cell),
              y0 = static_cast<float>((i / columns) * (cell + label));
        float box = cell - 2.f * pad;
        // The smaller ratio keeps the proportions and fits both sides into the 174 px box. A
        // 1080x1920 image gets min(0.161, 0.091) and ends up about 98x174; sprites smaller than
        // the box keep their own size.
        float scale = std::min(box / img.Width(), box / img.Height());
        if (scale > 1) scale = 1;
        float w = img.Width() * scale, h = img.Height() * scale;
        sheet.Draw(img, {x0 + (cell - w) / 2, y0 + (cell - h) / 2, w, h});
        sheet.Fill(shape::RoundRect({x0, y0 + cell, static_cast<float>(cell), static_cast<float>(label)}, 0),
                   Hex("#20242A"));
        // The label gives the size of the sprite itself, not the scaled size seen in the cell.
        std::string text =
            sprites[i].name + "  " + std::to_string(img.Width()) + "x" + std::to_string(img.Height());
        sheet.FillMask(TextMask(text, labelStyle, x0 + cell / 2.f, y0 + cell + label / 2.f),
                       paint::Solid(Hex("#F0F0F0")));
    }
    return sheet;
}

// Returns a pointer into the caller's vector, good only while that vector lives and is not
// changed. The name must match exactly, and null means no sprite has it.
const Canvas* Find(const std::vector<Sprite>& sprites, const std::string& name) {
    for (const Sprite& s : sprites)
        if (s.name == name) return &s.image;
    return nullptr;
}

// A rough play screen built from the sprites, to judge them together as the player sees them.
Canvas MockScreen(int theme, const std::vector<Sprite>& sprites, const std::vector<Sprite>& boosters,
                  const std::string& fontDir) {
    // Later draws cover earlier ones, so the order below is the layering: background, board, lane
    // lines, tiles, then the top and bottom bars with what sits on them.
    Canvas screen(1080, 1920);
    // A width or height of 0 means the sprite's own size in that direction. A name that is not in
    // the list is skipped without a message, so a renamed sprite just vanishes from the mock-up.
    auto put = [&](const std::vector<Sprite>& from, const std::string& name, float x, float y, float w = 0,
                   float h = 0) {
        const Canvas* img = Find(from, name);
        if (img == nullptr) return;
        screen.Draw(*img, {x, y, w > 0 ? w : static_cast<float>(img->Width()),
                           h > 0 ? h : static_cast<float>(img->Height())});
    };
    put(sprites, "BG Ingame", 0, 0, 1080, 1920);
    put(sprites, "BG Top", 80, 300);
    const Theme& t = ThemeFor(theme);
    // Four lines part five lanes of 180 px that start at x = 90. Each is 4 px wide and centred on
    // the border: for i = 1 it runs from 268 to 272.
    for (int i = 1; i < 5; ++i)
        screen.Fill(shape::RoundRect({80 + 10 + i * 180.f - 2, 310, 4, 1290}, 2), t.line, 0.9f);
    // Indexed by column first, then by row from the top. Each number is the name of a face sprite
    // and -1 leaves the place empty; all 19 faces, 0 to 18, appear at least once.
    int layout[5][5] = {
        {0, 1, 2, 3, -1}, {4, 5, 6, 7, 8}, {9, 10, 11, 12, -1}, {13, 14, 15, -1, -1}, {16, 17, 18, 0, 1}};
    // Tiles sit 10 px inside their lane, 168 px apart down the column: column 2, row 1 holds face
    // 10 at x = 460, y = 488.
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row)
            if (layout[col][row] >= 0)
                put(sprites, std::to_string(layout[col][row]), 80 + 10 + col * 180.f + 10, 320 + row * 168.f);
    // Column 3 has tiles in rows 0 to 2 only, so this block lands in its free fourth row, at x =
    // 640, y = 844.
    put(sprites, "Gold Block", 80 + 10 + 3 * 180.f + 10, 320 + 3 * 168.f + 20);
    for (int col = 0; col < 5; ++col) put(sprites, "Lock Block", 80 + 10 + col * 180.f + 10, 1420);
    put(sprites, "Top BG", 0, 0);
    put(sprites, "BG Top 219", 0, 150, 1080, 150);
    put(sprites, "Pause Button", 30, 40, 120, 120);
    put(sprites, "Rank Icon", 930, 40, 120, 120);
    put(sprites, "Coin", 660, 60, 70, 70);
    TextStyle big{fontDir + "/DejaVuSans-Bold.ttf", 300, 64, 0.8f};
    screen.FillMask(TextMask("2048", big, 540, 95), paint::Solid(t.scoreText));
    TextStyle small{fontDir + "/DejaVuSans-Bold.ttf", 300, 34, 0.8f};
    screen.FillMask(TextMask("8192", small, 560, 226), paint::Solid(t.scoreText));
    screen.FillMask(TextMask("350", small, 800, 95), paint::Solid(t.scoreText));
    put(sprites, "Bottom BG", 0, 1620);
    // Boosters come from the theme 0 list because other themes do not carry them. The double space
    // in the second name below is part of the lookup key.
    put(boosters, "Switch Booster", 80, 1690, 170, 170);
    put(boosters, "Push  Booster Lock", 830, 1690, 170, 170);
    put(sprites, "5", 460, 1690, 160, 160);
    return screen;
}

// Puts the theme number before the last extension and adds .png if there is none: "out/sheet.png"
// with theme 1 becomes "out/sheet-1.png", and "sheet" becomes "sheet-1.png".
std::string SheetPath(const std::string& base, int theme) {
    fs::path p(base);
    std::string stem = p.stem().string() + "-" + std::to_string(theme);
    return (p.parent_path() / (stem + (p.has_extension() ? p.extension().string() : std::string(".png"))))
        .string();
}

// Stops at the first failure and returns false. Files written up to then stay, while the clean-up
// and the new manifest come only after every sprite has been saved.
bool WriteTheme(int theme, const std::vector<Sprite>& sprites, const fs::path& outDir) {
    fs::path dir = outDir / ("sprite" + std::to_string(theme));
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A folder that already exists is not an error, so the error code is tested and not the return
    // value, which is false in that case too.
    if (ec) {
        std::fprintf(stderr, "make_sprites: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    std::set<std::string> written;
    std::string manifest = "# Theme " + std::to_string(theme) +
                           " sprites, written by tools/make_sprites. File<TAB>width x height.\n";
    for (const Sprite& s : sprites) {
        std::string file = s.name + ".png";
        std::string error;
        if (!s.image.SavePng((dir / file).string(), error)) {
            std::fprintf(stderr, "make_sprites: cannot write %s: %s\n", (dir / file).string().c_str(),
                         error.c_str());
            return false;
        }
        written.insert(file);
        manifest +=
            file + "\t" + std::to_string(s.image.Width()) + "x" + std::to_string(s.image.Height()) + "\n";
    }
    // Sprites dropped from the tool must not linger in the folder it owns.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        // Any .png this run did not write is deleted, hand-made ones included, so keep other art
        // elsewhere. Other file types stay, and subfolders are not searched.
        if (entry.path().extension() == ".png" && !written.count(name)) fs::remove(entry.path(), ec);
    }
    // Binary mode keeps each line end a single \n on every platform, so the manifest bytes do not
    // depend on where the tool runs.
    std::ofstream out(dir / "manifest.txt", std::ios::binary | std::ios::trunc);
    out << manifest;
    // A failed open also leaves the stream in a failed state, so this test covers it as well.
    if (!out) {
        std::fprintf(stderr, "make_sprites: cannot write %s\n", (dir / "manifest.txt").string().c_str());
        return false;
    }
    std::printf("sprite%d: %zu sprites in %s\n", theme, sprites.size(), dir.string().c_str());
    return true;
}

}  // namespace

// Exit status: 0 for success or help, 2 for a bad command line, 1 when the font, library set-up or
// a write fails.
int main(int argc, char** argv) {
    std::vector<Sprite> boosters;
    std::string outDir = "assets", fontDir = "/usr/share/fonts/truetype/dejavu", sheet;
    std::vector<int> themes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i past the value, so the loop does not read it again as an option. Ends the
        // program itself when the value is missing, since it can only return a string.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "make_sprites: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--out") {
            outDir = value();
        } else if (arg == "--fonts") {
            fontDir = value();
        } else if (arg == "--contact-sheet") {
            sheet = value();
        } else if (arg == "--theme") {
            std::string v = value();
            if (v != "0" && v != "1" && v != "2") {
                std::fprintf(stderr, "make_sprites: no theme %s (themes are 0, 1 and 2)\n", v.c_str());
                return 2;
            }
            // The check above lets through exactly one digit, so this subtraction gives 0, 1 or 2.
            // Themes run in the order given, and a repeated one is drawn again.
            themes.push_back(v[0] - '0');
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "make_sprites: unknown option %s\n", arg.c_str());
            Usage();
            return 2;
        }
    }
    if (themes.empty()) themes = {0, 1, 2};
    // Checked before the libraries start, so this return has nothing to shut down.
    if (!fs::exists(fs::path(fontDir) / "DejaVuSans-Bold.ttf")) {
        std::fprintf(stderr,
                     "make_sprites: DejaVuSans-Bold.ttf not found in %s (Debian: fonts-dejavu-core)\n",
                     fontDir.c_str());
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "make_sprites: TTF_Init failed: %s\n", TTF_GetError());
        return 1;
    }
    // IMG_Init returns a mask of the loaded formats, so the PNG bit is tested by itself.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "make_sprites: IMG_Init failed: %s\n", IMG_GetError());
        TTF_Quit();
        return 1;
    }
    int status = 0;
    for (int theme : themes) {
        std::vector<Sprite> sprites = MakeTheme(theme, fontDir);
        // Kept for the mock-ups of later themes, which need the booster faces found only here.
        if (theme == 0) boosters = sprites;
        if (!WriteTheme(theme, sprites, outDir)) {
            status = 1;
            // Leaves the loop rather than the function, so the shutdown calls at the end still
            // run.
            break;
        }
        if (!sheet.empty()) {
            std::string path = SheetPath(sheet, theme), error;
            if (!ContactSheet(sprites, fontDir).SavePng(path, error)) {
                std::fprintf(stderr, "make_sprites: cannot write %s: %s\n", path.c_str(), error.c_str());
                status = 1;
                break;
            }
            std::printf("contact sheet: %s\n", path.c_str());
            std::string mock = SheetPath(sheet, theme);
            // Inserts before the extension: "out/sheet-1.png" becomes "out/sheet-1-screen.png".
            mock.insert(mock.size() - fs::path(mock).extension().string().size(), "-screen");
            // When theme 0 has not been drawn yet, as with --theme 1 alone, it is made here just
            // for its boosters and not written to disk.
            if (!MockScreen(theme, sprites, boosters.empty() ? MakeTheme(0, fontDir) : boosters, fontDir)
                     .SavePng(mock, error)) {
                std::fprintf(stderr, "make_sprites: cannot write %s: %s\n", mock.c_str(), error.c_str());
                status = 1;
                break;
            }
            std::printf("screen mock-up: %s\n", mock.c_str());
        }
    }
    IMG_Quit();
    TTF_Quit();
    return status;
}
