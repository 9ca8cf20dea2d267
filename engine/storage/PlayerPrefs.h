#pragma once
// The preference store: int, float and string values by key, kept in one SQLite file.
//
// A key holds one type at a time; reading it as another type, or reading a key never written,
// returns the caller's default (0, 0.0 and "" unless given). Reads come from a memory copy, so
// they cost no SQL. Every Set and Delete is committed at once (WAL journal, synchronous=NORMAL),
// so a process killed right after a write keeps it.
//
// Until Open (and after Close) the store lives in memory only and logs nothing, which is what unit
// tests of game code want. Open never fails the program: a damaged file is moved aside to
// "<file>.damaged-YYYYMMDD-HHMMSS" (with its -wal and -shm) and a fresh store is started, logging
//   PlayerPrefs: damaged store prefs.sqlite moved aside to prefs.sqlite.damaged-20261222-210000;
//   starting a fresh store (<why>)
// A file this run may not write (read-only, another owner, a full disk, a journal it cannot
// share, or another copy of the game holding the store's lock file "<file>.lock") is read and
// played, and nothing is written to it:
//   PlayerPrefs: store <path> cannot be written (<why>); playing from what it holds, NOTHING WILL
//   BE SAVED this run
// A file that cannot be read either (a directory in the way, no permission) leaves the store in
// memory for the run, with a logged line. Rows whose key is not text are skipped with a warning.
//
// Main thread only: nothing here is locked.
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class PlayerPrefs {
  public:
    // Replaces whatever the store held with the file's contents. True when the values now persist in
    // `file` (a damaged file that was replaced counts); false when the store fell back to memory.
    static bool Open(const std::filesystem::path& file);
    // An empty store in memory, closing any file (tests).
    static void OpenInMemory();
    // Closes the file; the store is empty and in memory again.
    static void Close();

    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes made while a Batch lives reach the file together or not at all, so values that
    // belong together (a saved board and its count) never part in a killed process.
    // Batches nest; the outermost one commits. Save() inside a batch waits for its end.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Writes are already durable; this retries anything a failed write (a full disk, say) left
    // unstored and checkpoints the journal into the main file, at most once a second.
    static void Save();

    // Every key with its value, keys sorted (bytewise): ints and floats as JSON numbers, strings as
    // strings (a NaN float comes out as null).
    static nlohmann::ordered_json Dump();

    // True while values are kept in a file.
    static bool IsPersistent();
    // True when the values came from a file that this run must not write (see above).
    static bool IsReadOnly();
    // Paths::persistentDataPath() / "prefs.sqlite".
    static std::filesystem::path DefaultFile();
};

}  // namespace engine
