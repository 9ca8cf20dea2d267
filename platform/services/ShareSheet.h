#pragma once
// The share sheet. A desktop has none: a share saves its text in a file beside its picture, says
// where both are, and the files stay for the player to pick up.
#include <string>
#include <vector>

namespace platform::share {

struct Share {
    std::string file, subject, text;
    std::string textFile;  // where the subject and text were saved
};

// Hands a picture file, a subject and a text to the sheet. True when the share was made (here:
// the text file is written); false, with a log line, when it was not.
bool Show(const std::string& file, const std::string& subject, const std::string& text);
// What the player is told of a share made here: where its picture and text were saved.
std::string SavedNotice(const Share& share);
// Every share made in this process, oldest first.
std::vector<Share> SharesThisRun();
void ResetForTests();

}  // namespace platform::share
