#pragma once
// The files the game must not lose (the preference store, the day file) as the platform keeps
// them. On a desktop they are ordinary files: ready at once, durable once written, and owned by
// one copy of the game through a lock file beside the store. In the browser the data directory is
// a folder of the page's memory that mirrors the browser's storage (IndexedDB): it is filled from
// there before the store opens (Prepare, then Ready), every write is handed back at once
// (Written), and a lock of the browser's own, held while the tab lives, makes the first tab of the
// page the owner; a second tab plays from what is stored and writes nothing.
#include <filesystem>

namespace engine {

class StoreFiles {
  public:
    // Starts making `dataDir` ready; Ready() says when it is.
    static void Prepare(const std::filesystem::path& dataDir);
    static bool Ready();

    // Unavailable: no lock could be had, the store is used all the same (a desktop without a lock
    // file); NotDurable: the files would not outlive the page (the browser's storage is out of
    // reach), so the store is only read.
    enum class Lock { Owned, HeldElsewhere, Unavailable, NotDurable };
    // Takes ownership of the store in `file` for this process (or tab); Unlock gives it back.
    static Lock LockStore(const std::filesystem::path& file);
    static void Unlock();

    // Something under the data directory was committed (a store write, a renamed file). In the
    // browser the copy to its storage starts now; writes made while one is on its way follow in
    // the next copy, as soon as it ends.
    static void Written();
    // A copy to the browser's storage is on its way (never on a desktop).
    static bool Syncing();
};

}  // namespace engine
