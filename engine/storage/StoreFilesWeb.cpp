#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/StoreFiles.h"

namespace engine {
namespace {
// The page's side: the data directory mounted over IndexedDB and filled from it, the tab's claim
// on the store, and the copies back. Kept on Module.pelluxStore so the page can see it too.
// clang-format off
EM_JS(void, BeginStoreSetup, (const char* dirText), {
    const dir = UTF8ToString(dirText);
    const st = Module.pelluxStore = {
        dir: dir, ready: false, mounted: false, owner: true, syncing: false, again: false, errors: []
    };
    let waiting = 2;
    const oneDone = function() {
        if (--waiting === 0) st.ready = true;
    };
    try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
        st.mounted = true;
        FS.syncfs(true, function(err) {
            if (err) st.errors.push("the saved game could not be read from the browser's storage: " + err);
            oneDone();
        });
    } catch (e) {
        st.errors.push("the browser's storage cannot be used: " + e);
        oneDone();
    }
    const name = "pellux-store:" + dir;
    if (navigator.locks) {
        // Held until the tab goes away; the browser frees it however the tab ends.
        navigator.locks.request(name, {ifAvailable: true}, function(lock) {
            st.owner = lock !== null;
            oneDone();
            if (lock) return new Promise(function() {});
        }).catch(function(e) {
            st.errors.push("the store's lock cannot be taken: " + e);
            oneDone();
        });
        return;
    }
    // Without Web Locks (a page served over plain http from another machine): a heartbeat in
    // localStorage that the owner renews every second; a tab that stopped beating loses it.
    try {
        const me = String(Math.random());
        const held = JSON.parse(localStorage.getItem(name) || "null");
        st.owner = !held || Date.now() - held.at > 3000;
        if (st.owner) {
            const beat = function() {
                localStorage.setItem(name, JSON.stringify({id: me, at: Date.now()}));
            };
            beat();
            setInterval(beat, 1000);
            addEventListener("pagehide", function() {
                const h = JSON.parse(localStorage.getItem(name) || "null");
                if (h && h.id === me) localStorage.removeItem(name);
            });
        }
    } catch (e) {
        st.errors.push("no lock across tabs is available: " + e);
    }
    oneDone();
});

EM_JS(int, StoreSetupDone, (), { return Module.pelluxStore && Module.pelluxStore.ready ? 1 : 0; });
EM_JS(int, StoreOwned, (), { return !Module.pelluxStore || Module.pelluxStore.owner ? 1 : 0; });
EM_JS(int, StoreMounted, (), { return Module.pelluxStore && Module.pelluxStore.mounted ? 1 : 0; });
EM_JS(int, StoreSyncing, (), { return Module.pelluxStore && Module.pelluxStore.syncing ? 1 : 0; });

// One copy at a time; what is written meanwhile goes in one more copy when it ends.
EM_JS(void, SyncStoreOut, (), {
    const st = Module.pelluxStore;
    if (!st || !st.mounted) return;
    if (st.syncing) {
        st.again = true;
        return;
    }
    st.syncing = true;
    const run = function() {
        FS.syncfs(false, function(err) {
            if (err) st.errors.push("a save could not be copied to the browser's storage: " + err);
            if (st.again) {
                st.again = false;
                run();
            } else {
                st.syncing = false;
            }
        });
    };
    run();
});

// The oldest problem the page's side met: its length in UTF-8 (0: none), then its text, once.
EM_JS(int, StoreErrorBytes, (), {
    const st = Module.pelluxStore;
    return st && st.errors.length ? lengthBytesUTF8(st.errors[0]) + 1 : 0;
});
EM_JS(void, TakeStoreError, (char* out, int size), {
    stringToUTF8(Module.pelluxStore.errors.shift(), out, size);
});
// clang-format on

void LogStoreErrors() {
    while (int n = StoreErrorBytes()) {
        std::string text(static_cast<size_t>(n), '\0');
        TakeStoreError(text.data(), n);
        text.resize(static_cast<size_t>(n - 1));
        Log::Error("StoreFiles: " + text);
    }
}
}  // namespace

void StoreFiles::Prepare(const std::filesystem::path& dataDir) {
    BeginStoreSetup(dataDir.string().c_str());
}

bool StoreFiles::Ready() {
    const bool ready = StoreSetupDone();
    if (ready) LogStoreErrors();
    return ready;
}

StoreFiles::Lock StoreFiles::LockStore(const std::filesystem::path&) {
    LogStoreErrors();
    // A store that is only in the page's memory would be lost with the tab: nothing can be kept.
    if (!StoreMounted()) return Lock::NotDurable;
    return StoreOwned() ? Lock::Owned : Lock::HeldElsewhere;
}

void StoreFiles::Unlock() {}

void StoreFiles::Written() {
    SyncStoreOut();
    LogStoreErrors();
}

bool StoreFiles::Syncing() {
    LogStoreErrors();
    return StoreSyncing();
}

}  // namespace engine
