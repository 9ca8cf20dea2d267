#pragma once
// The share sheet. A desktop has none: a share saves its text in a file beside its picture, says
// where both are, and the files stay for the player to pick up. In the browser the page offers
// the picture and text to the player: the browser's own share sheet where it takes files, else a
// download of the picture with the text saved beside it.
#include <functional>
#include <string>
#include <vector>

namespace platform::share {

struct Share {
    std::string file, subject, text;
    std::string textFile;  // where the subject and text were saved; empty when a share sheet took them
};

// Hands a picture file, a subject and a text to the sheet. False, with a log line, when nothing
// could be handed over. When true, `answered` (if given) is called once, on the main thread, with
// whether the share was made: at once on a desktop (the text file is written) and for a download,
// later for the browser's share sheet (false when the player cancelled it).
bool Show(const std::string& file, const std::string& subject, const std::string& text,
          std::function<void(bool made)> answered = {});
// What the player is told of a share made here: where its picture and text were saved.
std::string SavedNotice(const Share& share);
// Every share made in this process, oldest first.
std::vector<Share> SharesThisRun();
void ResetForTests();

// For the platform halves: a share that was made.
void Record(Share share);

}  // namespace platform::share
