/*
 * Stands in for a share sheet by writing the text and link to a file beside the picture. Show
 * checks the picture, writes the text through a temporary file, records the share and then
 * answers, all before it returns. A failure up to the commit returns false without recording or
 * calling the handler.
 */
#include "platform/services/ShareSheet.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/os/OwnFiles.h"
#include "engine/os/UrlOpener.h"

namespace platform::share {

bool Show(const std::string& file, const std::string& subject, const std::string& text,
          std::function<void(bool made)> answered) {
    if (file.empty() || !std::filesystem::exists(file)) {
        engine::Log::Error("ShareSheet: the picture \"" + file + "\" is not there; nothing is shared");
        return false;
    }
    // "shots/a.png" gives "shots/a.txt", so sharing the same picture again replaces its text file.
    const std::string textFile = std::filesystem::path(file).replace_extension(".txt").string();
    engine::OwnFiles::Replacement out(textFile, ".part");
    std::string error;
    // The subject is the store link: on a desktop, the store's page a browser opens.
    const std::string link = engine::UrlOpener::BrowserAddress(subject);
    // The chain stops at the first step that fails, so error holds that step's reason.
    if (!out.Create(error) || !out.Write(text + "\n" + link + "\n", error) || !out.Commit(error)) {
        engine::Log::Error("ShareSheet: " + error + "; nothing is shared");
        return false;
    }
    // Recorded before the handler runs, so the handler already finds this share in SharesThisRun.
    Record({file, subject, text, textFile});
    engine::Log::Info("ShareSheet: this desktop has no share sheet: the picture is saved as \"" + file +
                      "\" and its text as \"" + textFile + "\"");
    if (answered) answered(true);
    return true;
}

std::string SavedNotice(const Share& share) {
    const std::filesystem::path picture(share.file), text(share.textFile);
    return "Picture and text saved in\n" + picture.parent_path().string() + "\n\"" +
           picture.filename().string() + "\", \"" + text.filename().string() + "\"";
}

}  // namespace platform::share
