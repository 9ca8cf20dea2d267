#pragma once
// The share sheet. A desktop has none: a share is recorded (file, subject, text) and logged, and
// the file stays where it was written for the player to pick up.
#include <string>
#include <vector>

namespace platform::share {

struct Share {
    std::string file, subject, text;
};

// Hands a file, a subject and a text to the sheet; the outcome is not reported back.
void Show(const std::string& file, const std::string& subject, const std::string& text);
// Every share of this process, oldest first.
std::vector<Share> SharesThisRun();
void ResetForTests();

}  // namespace platform::share
