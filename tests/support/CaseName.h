#pragma once
// A readable test-case name from a case's words: "replay from the settings panel" becomes
// "ReplayFromTheSettingsPanel", "+inf" becomes "Inf"; GoogleTest takes only letters, digits and _.
#include <cctype>
#include <string>

namespace testsupport {

inline std::string CaseName(const std::string& words) {
    std::string out;
    bool upper = true;
    for (char ch : words) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) {
            out += static_cast<char>(upper ? std::toupper(c) : c);
            upper = false;
        } else {
            upper = true;
        }
    }
    return out.empty() ? "Case" : out;
}

// For INSTANTIATE_TEST_SUITE_P: names each case after its `name` member.
struct NameOfCase {
    template <class Info>
    std::string operator()(const Info& info) const {
        return CaseName(info.param.name);
    }
};

}  // namespace testsupport
