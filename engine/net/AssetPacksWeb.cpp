// The browser's packages: "packs/<folder>.pack" beside the page, fetched with the page's fetch()
// (the browser's cache keeps them for the next visit). Which folders come that way is listed by
// the build in "packs.txt" under the resources' root, one a line; every other folder is in the
// first package.
#include <emscripten.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/AssetPacks.h"
#include "engine/render/Resources.h"

namespace engine {
namespace {

// clang-format off
EM_JS(void, PackStart, (const char* folderText, double deadlineMs), {
    const packs = Module.pelluxPacks || (Module.pelluxPacks = {done: []});
    const folder = UTF8ToString(folderText);
    const url = "packs/" + encodeURIComponent(folder) + ".pack";
    const r = {folder: folder, ok: 0, body: null, error: ""};
    const abort = new AbortController();
    const deadline = setTimeout(function() { abort.abort(); }, deadlineMs);
    fetch(url, {credentials: "same-origin", signal: abort.signal}).then(function(resp) {
        if (!resp.ok) throw new Error("HTTP " + resp.status + " from " + url);
        return resp.arrayBuffer();
    }).then(function(b) {
        r.body = new Uint8Array(b);
        r.ok = 1;
    }).catch(function(e) {
        r.error = abort.signal.aborted ? url + " did not come within " + deadlineMs / 1000 + " s"
                                       : (e && e.message ? e.message : String(e)) + " (" + url + ")";
    }).finally(function() {
        clearTimeout(deadline);
        packs.done.push(r);
    });
});

// 0 when no fetch has finished; else 1, and the oldest finished one is the current one.
EM_JS(int, PackWaiting, (), { return Module.pelluxPacks && Module.pelluxPacks.done.length ? 1 : 0; });
EM_JS(int, PackOk, (), { return Module.pelluxPacks.done[0].ok; });
EM_JS(double, PackBodyBytes, (), { const b = Module.pelluxPacks.done[0].body; return b ? b.length : 0; });
EM_JS(void, PackBody, (char* out), { const b = Module.pelluxPacks.done[0].body; if (b) HEAPU8.set(b, out); });
EM_JS(int, PackTextBytes, (int what), {
    const r = Module.pelluxPacks.done[0];
    return lengthBytesUTF8(what ? r.error : r.folder) + 1;
});
EM_JS(void, PackText, (int what, char* out, int size), {
    const r = Module.pelluxPacks.done[0];
    stringToUTF8(what ? r.error : r.folder, out, size);
});
EM_JS(void, PackForget, (), { Module.pelluxPacks.done.shift(); });
// clang-format on

// A theme's sprites on a slow phone line still come well within this.
constexpr double kDeadlineMs = 120000;

std::string Text(int what) {
    const int n = PackTextBytes(what);
    std::string s(static_cast<size_t>(n), '\0');
    PackText(what, s.data(), n);
    s.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return s;
}

class Page : public AssetPacks::Source {
  public:
    bool Present(const std::string& folder) override { return Later().count(folder) == 0; }

    void Start(const std::string& folder) override { PackStart(folder.c_str(), kDeadlineMs); }

    bool Take(Finished& f) override {
        if (!PackWaiting()) return false;
        f.folder = Text(0);
        f.ok = PackOk() != 0;
        f.error = Text(1);
        f.bytes.assign(static_cast<size_t>(PackBodyBytes()), '\0');
        if (!f.bytes.empty()) PackBody(f.bytes.data());
        PackForget();
        return true;
    }

  private:
    const std::set<std::string>& Later() {
        if (!read_) {
            read_ = true;
            std::ifstream in(Resources::Root() / "packs.txt");
            for (std::string line; std::getline(in, line);)
                if (!line.empty()) later_.insert(line);
            if (!in.eof() && later_.empty())
                Log::Info("AssetPacks: no packs.txt: every asset folder is in the first package");
        }
        return later_;
    }

    bool read_ = false;
    std::set<std::string> later_;
};

}  // namespace

AssetPacks::Source& ThePlatformPackSource() {
    static Page source;
    return source;
}

}  // namespace engine
