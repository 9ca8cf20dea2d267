// Writing a generated file whole.
#pragma once

#include <string>

namespace make_sounds {

// Replaces `path` with `bytes`; false with `error` filled when it cannot.
bool WriteFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace make_sounds
