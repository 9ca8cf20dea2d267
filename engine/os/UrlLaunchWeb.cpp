#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/os/UrlLaunch.h"
#include "engine/os/UrlOpener.h"

namespace engine {
namespace {
// A new tab, and the game's page never handed to it (noopener).
// With noopener the browser answers null even when the tab opened, so only a throw is a failure.
EM_JS(int, OpenInNewTab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});
}  // namespace

bool LaunchUrl(const std::string& url, std::function<void(bool opened)> verdict) {
    const std::string address = UrlOpener::BrowserAddress(url);
    if (!OpenInNewTab(address.c_str())) {
        Log::Error("UrlOpener: the browser did not open " + PrintableText(address, 300));
        return false;
    }
    if (verdict) verdict(true);  // the tab opened: all the browser tells
    return true;
}

}  // namespace engine
