// The saved board ("Save_Box"): any text is refused or read as a board that writes back to itself.
// fuzz-sources: game/board/SavedBoard.cpp
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/board/BoardSize.h"
#include "game/board/SavedBoard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto board = newSAve::FromJson(text, &why);
    if (!board) {
        if (why.empty()) std::abort();  // every refusal says why
        return 0;
    }
    int perColumn[kColumns] = {};
    for (const save_inforBOX& r : board->classFlow) {
        if (r.Cotbox < 0 || r.Cotbox >= kColumns || r.Hangbox < 0 || r.Hangbox >= kRowsPerColumn)
            std::abort();
        if (++perColumn[r.Cotbox] > kRowsPerColumn) std::abort();
    }
    if (newSAve::FromJson(board->ToJson()) != board) std::abort();
    return 0;
}
