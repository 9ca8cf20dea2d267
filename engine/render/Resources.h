#pragma once
// Assets by path under one root folder: "sprite0/Pause Button" is <root>/sprite0/Pause Button.png;
// a text resource "jsonData" is <root>/jsonData.json (or .txt). Loads are cached; a missing asset
// logs one clear line and returns null/empty.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {

class Resources {
  public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    static SpriteRef LoadSprite(const std::string& path);
    // A sprite from encoded PNG/JPEG bytes (downloads); not cached.
    static SpriteRef SpriteFromBytes(const std::string& name, const std::string& bytes);
    static std::optional<std::string> LoadText(const std::string& path);
    static void UnloadAll();
    // Drops the cached misses, so files that arrived since (an asset package) are found.
    static void ForgetMisses();
};

}  // namespace engine
