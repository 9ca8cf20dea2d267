/*
 * Replaces a file's content in binary mode, so no newline is translated, and reports failure from
 * the stream's state.
 */
#include "write_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace make_sounds {

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return false;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write error that shows up this late is still caught by the
    // check below.
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace make_sounds
