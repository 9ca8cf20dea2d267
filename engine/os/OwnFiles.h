#pragma once
// How the game writes the files in its own folders (the day file, downloads, the share picture,
// the analytics log). A new file is made beside its final name, created exclusively and never
// through a link (whatever lies at the temporary name is removed, not followed), then renamed
// over: a killed process never leaves half a file, and a link planted in a folder never makes the
// game write outside it. A run that may not save (another copy owns the data, the store cannot
// be written) writes nothing at all: every write here is refused while writes are held.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class OwnFiles {
  public:
    // Held: every write below fails with `why` in its error.
    static void HoldWrites(std::string why);
    static void ReleaseWrites();
    static bool WritesHeld();

    // The bytes as the whole new content of `path`; false with `error` saying why in one line.
    static bool Replace(const std::filesystem::path& path, std::string_view bytes, std::string& error);
    // The same for a file of the program's own, never the player's data (assets that arrive after
    // start): written even while writes are held, since a run that may not save still plays.
    static bool ReplaceProgramFile(const std::filesystem::path& path, std::string_view bytes,
                                   std::string& error);

    // A descriptor open for appending to `path` (created when missing, never through a link), or
    // -1 with `error`.
    static int OpenForAppend(const std::filesystem::path& path, std::string& error);

    // A replacement written in steps: create, write (or hand the descriptor to an encoder),
    // commit. Dropped before its commit, it removes its temporary.
    class Replacement {
      public:
        // `programFile`: not the player's data, so not refused while writes are held.
        Replacement(std::filesystem::path target, std::string suffix, bool programFile = false);
        ~Replacement();
        Replacement(const Replacement&) = delete;
        Replacement& operator=(const Replacement&) = delete;

        bool Create(std::string& error);
        bool Write(std::string_view bytes, std::string& error);
        // A stdio stream on the temporary, for encoders that write through one; the caller closes
        // it before Commit. Null with `error` when it cannot be made.
        std::FILE* OpenStream(std::string& error);
        // Flushed, closed and renamed over the target.
        bool Commit(std::string& error);
        void Abandon();

        const std::filesystem::path& temporary() const { return temporary_; }
        const std::filesystem::path& target() const { return target_; }

      private:
        std::filesystem::path target_;
        std::filesystem::path temporary_;
        int fd_ = -1;
        bool created_ = false;
        bool programFile_ = false;
    };
};

}  // namespace engine
