#pragma once
// pellux --check-record FILE: the configuration record checker for operators.
#include <iosfwd>
#include <string>

namespace pellux::app {

// Prints "FILE: problem" for each problem (or "FILE: no problems") to `out`. Exit status 0 when
// clean, 1 with problems, 2 when the file cannot be read (said on `err`).
int CheckRecordFile(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace pellux::app
