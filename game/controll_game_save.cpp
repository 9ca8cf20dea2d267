// The controller's side of the saved board: writing it and rebuilding it (the format is
// game/board/SavedBoard).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Effects.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/button_flow.h"
#include "game/controll_game.h"
#include "systems/prefs/PrefKeys.h"
#include "systems/progress/GameInProgress.h"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

void controll_game::saveBox() {
    saveClass = newSAve{};
    for (const auto& ref : list_all) {
        const button_flow* b = ref.get();
        if (!b) continue;
        inforSaveBox = save_inforBOX{b->id, b->hang, b->cot, b->gold};
        saveClass.classFlow.push_back(inforSaveBox);
    }
    // The board, its count, its height and the next block reach the file together or not at all.
    GameInProgress::StoreBoard(saveClass.ToJson(), static_cast<int>(saveClass.classFlow.size()),
                               positionRun ? positionRun->localPosition.y : 0.f,
                               rd >= 0 && rd < static_cast<int>(listIntrd.size()) ? listIntrd[rd] : 0);
}

void controll_game::RestoreNextBlock() {
    const int value = GameInProgress::NextBlock();
    for (int i = 0; i < static_cast<int>(listIntrd.size()); ++i)
        if (listIntrd[i] == value) {
            rd = i;
            AI_good = value;
            return;
        }
    // Saved before the next block was kept, or not a value a shot can have: the draw stands.
}

bool controll_game::LoadBox() {
    boxAll_save = GameInProgress::BoardRecords();
    std::string why;
    const std::string text = GameInProgress::Board();
    auto parsed = newSAve::FromJson(text, &why);
    if (!parsed) {
        // The new game overwrites "Save_Box" at once; the player's board stays for a look later.
        prefkeys::kSaveBoxRejected.Set(text);
        engine::Log::Error("LoadBox: the saved board cannot be read (" + why +
                           "); nothing is rebuilt, its text is kept under \"" + kRejectedBoardKey + "\"");
        saveClass = newSAve{};
        boxAll_save = 0;
        return false;
    }
    saveClass = std::move(*parsed);
    const int records = static_cast<int>(saveClass.classFlow.size());
    if (boxAll_save != records) {
        // Saves written before the board and its count went in one batch can hold this; the
        // board itself was always written whole.
        engine::Log::Warning("LoadBox: \"Save_BoxAll\" says " + std::to_string(boxAll_save) +
                             " but the saved board holds " + std::to_string(records) +
                             " records; rebuilding the board as saved");
        boxAll_save = records;
    }
    loadx();
    return true;
}

void controll_game::loadx() {
    bool moved = false;
    for (int index = 0; index < boxAll_save && index < static_cast<int>(saveClass.classFlow.size());
         ++index) {
        const save_inforBOX& r = saveClass.classFlow[index];
        moved = moved || (!r.Goldbox && r.Cotbox >= 0 && r.Cotbox < kColumns && r.Hangbox != hang[r.Cotbox]);
        RebuildRecord(r);
    }
    // A board written in the middle of a merge (the app paused then) can hold a column that has
    // not closed up yet; its blocks take the rows of their slots, as the merge would have left them.
    if (moved) engine::Log::Warning("LoadBox: the saved board had gaps in a column; its blocks close up");
}

button_flow* controll_game::RebuildRecord(const save_inforBOX& r) {
    if (r.Cotbox < 0 || r.Cotbox >= kColumns || !slotTemplate || !blockTemplate) return nullptr;
    const int c = r.Cotbox;
    if (r.Goldbox) {
        // A gold block starts in its slot and never flies; it stays with its slot as the column
        // moves, and collecting it takes it off the board.
        button_flow* block = SpawnBlock(c, goldTemplate ? *goldTemplate : *blockTemplate, std::nullopt);
        if (GameObject* slot = block->objFlow.get()) {
            block->transform()->SetParent(&slot->transform(), false);
            block->transform()->localPosition = Vector3::zero();
        }
        block->gold = true;
        return block;
    }
    Vector3 launcher = Txtok[c]->transform()->position();
    button_flow* block = SpawnBlock(c, *blockTemplate, Vector3(launcher.x, launcher.y, -1));
    txtIntOK = block->gameObject();
    block->id = r.IDbox;
    ShowFace(block);
    return block;
}
