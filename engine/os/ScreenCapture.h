#pragma once
// The screen read back as a 24-bit RGB picture (no alpha) and saved as PNG. Meant for the end of
// a frame, when the frame is completely drawn; a run that skips drawing (headless) draws it first.
#include <filesystem>

namespace engine {

// Writes the PNG beside the target and renames it over, so a reader never sees half a file.
// False, with a log line, when there is no renderer or the file cannot be written.
bool SaveScreenRgbPng(const std::filesystem::path& path);

}  // namespace engine
