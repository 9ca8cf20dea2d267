#pragma once
// Opens a link in the desktop's browser or store handler (xdg-open, which gets the URL as one
// argument, never through a shell), or in a new tab of the browser the game runs in. Only http://,
// https:// and market:// links are opened.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
  public:
    // True when the URL was accepted and handed to xdg-open (which then runs on its own; a failure
    // it reports later is logged). False, with a log line, for a refused URL or when xdg-open cannot
    // be started.
    static bool Open(const std::string& url);
    // The same, and `verdict` hears whether the link opened once the opener has said so (xdg-open's
    // exit status; at once for tests and headless runs). It is called on any thread, once, and
    // never when Open returns false.
    static bool Open(const std::string& url, std::function<void(bool opened)> verdict);

    // The check Open applies: scheme http, https or market (any letter case), something after the
    // "://" (a host for http and https), no control characters.
    static bool IsAllowed(const std::string& url);

    // The address a browser opens for a link: a market:// link becomes the store's https page.
    static std::string BrowserAddress(const std::string& url);

    // Tests: accepted URLs go to the handler instead of xdg-open, and Open returns what it returns.
    // An empty handler restores xdg-open.
    static void SetHandlerForTests(std::function<bool(const std::string&)> handler);

    // Headless runs: accepted URLs are recorded and Open returns true, but nothing is started.
    static void SetRecordOnly(bool recordOnly);
    // Every URL handed to Open in this process, refused ones included, oldest first.
    static std::vector<std::string> OpenedThisRun();
    static void ClearOpened();
};

}  // namespace engine
