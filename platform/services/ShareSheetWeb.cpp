/*
 * Shares a picture by handing its bytes and text to the page's JavaScript. Show parks the share in
 * Waiting under a fresh id and calls HandToPage, whose result decides the path. A download is
 * recorded and answered at once, while an open share sheet leaves the entry waiting until
 * pellux_share_answer comes back with the id. A share is recorded only once it is known to have
 * been made.
 */
#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"
#include "engine/os/UrlOpener.h"
#include "platform/services/ShareSheet.h"

namespace platform::share {
namespace {

// A share whose outcome is still open, kept with its handler because Show has returned by the time
// the share sheet answers.
struct Pending {
    Share share;
    std::function<void(bool)> answered;
};

std::map<int, Pending>& Waiting() {
    static std::map<int, Pending> w;
    return w;
}

// The picture and its text handed to the page. 1: downloaded (the picture, and the text beside it
// as `textName`); 2: the browser's share sheet is open and answers through pellux_share_answer;
// 0: nothing was handed over. The share sheet is used only where it takes files; where it refuses
// for want of a gesture, the download stands in, so only the player's cancel makes no share.
EM_JS(int, HandToPage,
      (int id, const unsigned char* png, int size, const char* pictureName, const char* textName,
       const char* subject, const char* text),
      {
          var picture = UTF8ToString(pictureName);
          var textFile = UTF8ToString(textName);
          var body = UTF8ToString(text);
          var link = UTF8ToString(subject);
          function answer(made) {
              // Goes back into the C++ side with the id, which is how the answer finds its entry
              // in Waiting.
              Module.ccall("pellux_share_answer", null, [ "number", "number" ], [ id, made ]);
          }
          function download(blob, name) {
              var a = document.createElement("a");
              var address = URL.createObjectURL(blob);
              a.href = address;
              a.download = name;
              a.style.display = "none";
              document.body.appendChild(a);
              a.click();
              a.remove();
              // The address is released a minute later instead of at once, since the click only
              // starts the download and the browser may still be reading from it.
              setTimeout(
                  function() { URL.revokeObjectURL(address); }, 60000);
          }
          function downloadBoth(blob) {
              download(blob, picture);
              download(new Blob([body + "\n" + link + "\n"],
                                {
                                    type:
                                        "text/plain"
                                }),
                       textFile);
          }
          try {
              // slice copies the bytes out of the program's memory: the C++ string behind png is
              // gone once Show returns, while the blob may be read long after.
              var blob = new Blob([HEAPU8.slice(png, png + size)], {
                  type:
                      "image/png"
              });
              var shareData = null;
              // Where building the File throws, shareData stays null and the download below is
              // used.
              try {
                  shareData = {
                      files : [new File([blob], picture,
                                        {
                                            type:
                                                "image/png"
                                        })],
                      title : "Pellux",
                      text : body + " " + link
                  };
              } catch (e) {
              }
              // canShare is asked with the actual data, so a browser that shares text but no files
              // goes on to the download.
              if (shareData && navigator.share && navigator.canShare && navigator.canShare(shareData)) {
                  // The promise settles after this function has returned 2, so its outcome can
                  // reach C++ only through answer.
                  navigator.share(shareData).then(
                      function() { answer(1); },
                      function(e) {
                          var name = e && e.name ? e.name : String(e);
                          // The refusal comes too late to return 1, so the download made in its
                          // place is reported as 3. If that download throws, control falls through
                          // to answer 0.
                          if (name == "NotAllowedError") {
                              try {
                                  downloadBoth(blob);
                                  answer(3);
                                  return;
                              } catch (e2) {
                              }
                          }
                          console.warn("share: " + name);
                          answer(0);
                      });
                  return 2;
              }
              downloadBoth(blob);
              return 1;
          } catch (e) {
              console.error("share: " + e);
              return 0;
          }
      });

std::string TextName(const std::string& file) {
    // The folder is dropped because a download has only a name: "/shots/a.png" gives "a.txt".
    return std::filesystem::path(file).filename().replace_extension(".txt").string();
}

}  // namespace

bool Show(const std::string& file, const std::string& subject, const std::string& text,
          std::function<void(bool made)> answered) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as empty, so the check below covers a missing picture and
    // an empty one alike.
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.empty() || png.empty()) {
        engine::Log::Error("ShareSheet: the picture \"" + file + "\" is not there; nothing is shared");
        return false;
    }
    static int nextId = 0;
    const int id = ++nextId;
    const std::string pictureName = std::filesystem::path(file).filename().string();
    const std::string textName = TextName(file);
    const std::string link = engine::UrlOpener::BrowserAddress(subject);
    Share share{file, subject, text, textName};
    // Entered before the page is called, so the entry is there whenever the answer comes. It holds
    // copies, as the caller's arguments need not outlive this call.
    Waiting()[id] = {share, answered};
    const int handed =
        HandToPage(id, reinterpret_cast<const unsigned char*>(png.data()), static_cast<int>(png.size()),
                   pictureName.c_str(), textName.c_str(), link.c_str(), text.c_str());
    if (handed == 2) {
        engine::Log::Info("ShareSheet: the browser's share sheet is open");
        return true;
    }
    // No later answer comes for a download or a failure, so the entry would otherwise stay in the
    // map for good.
    Waiting().erase(id);
    if (handed != 1) {
        engine::Log::Error(
            "ShareSheet: the browser took neither the share nor the download; nothing is shared");
        return false;
    }
    Record(share);
    engine::Log::Info("ShareSheet: the picture is downloaded as \"" + pictureName + "\" and its text as \"" +
                      textName + "\"");
    // Called after Record, so the handler already finds this share in SharesThisRun.
    if (answered) answered(true);
    return true;
}

std::string SavedNotice(const Share& share) {
    // An empty textFile marks a share the browser's sheet took, where no file was saved that could
    // be named.
    if (share.textFile.empty()) return "Shared through your browser";
    return "Picture and text downloaded as\n\"" + std::filesystem::path(share.file).filename().string() +
           "\", \"" + share.textFile + "\"";
}

}  // namespace platform::share

// The browser's share sheet answered: 1 shared, 3 refused but downloaded instead, 0 not shared
// (the player cancelled, or the browser failed).
extern "C" EMSCRIPTEN_KEEPALIVE void pellux_share_answer(int id, int made) {
    using namespace platform::share;
    auto it = Waiting().find(id);
    // An id that is unknown or already answered is ignored, so a handler runs at most once.
    if (it == Waiting().end()) return;
    // Moved out and erased before the handler is called, so a handler that calls Show again can
    // change the map without touching this entry.
    Pending pending = std::move(it->second);
    Waiting().erase(it);
    // Only a share the sheet took loses its text file name. With 3 the files were downloaded, and
    // SavedNotice still has to name them.
    if (made == 1) pending.share.textFile.clear();
    if (made != 0) {
        Record(pending.share);
        engine::Log::Info(
            made == 1 ? "ShareSheet: shared through the browser's share sheet"
                      : "ShareSheet: the share sheet was refused; the picture and text are downloaded");
    } else {
        engine::Log::Warning("ShareSheet: the share was cancelled or failed; nothing is shared");
    }
    if (pending.answered) pending.answered(made != 0);
}
