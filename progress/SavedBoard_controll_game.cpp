// The controller's side of the saved board: writing it and rebuilding it.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Effects.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/button_flow.h"
#include "game/controll_game.h"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

// Writes the board as two linked records: the number of live blocks and a JSON list with id, row,
// column and gold flag for each. Both loops skip empty references in list_all, so the count and
// the list agree, which LoadBox checks. The records keep the order of list_all, and rebuilding
// depends on that order for the rows of gold blocks. Without positionRun the height is stored as
// 0.
void controll_game::saveBox() {
    int count = 0;
    for (const auto& ref : list_all) count += ref ? 1 : 0;
    PlayerPrefs::SetInt("Save_BoxAll", count);
    PlayerPrefs::SetFloat("Save_floatPosition", positionRun ? positionRun->localPosition.y : 0.f);
    PlayerPrefs::Save();
    // Starts from an empty list, so records of an earlier save or load are not written a second
    // time.
    saveClass = newSAve{};
    for (const auto& ref : list_all) {
        const button_flow* b = ref.get();
        if (!b) continue;
        inforSaveBox = save_inforBOX{b->id, b->hang, b->cot, b->gold};
        saveClass.classFlow.push_back(inforSaveBox);
    }
    PlayerPrefs::SetString("Save_Box", saveClass.ToJson());
}

// Returns true once the text parses and the count fits; it does not report records that
// RebuildRecord skips. Either failure empties saveClass and zeroes boxAll_save, so no half-read
// board is left in them.
bool controll_game::LoadBox() {
    boxAll_save = PlayerPrefs::GetInt("Save_BoxAll");
    std::string why;
    auto parsed = newSAve::FromJson(PlayerPrefs::GetString("Save_Box"), &why);
    if (!parsed) {
        engine::Log::Error("LoadBox: the saved board cannot be read (" + why + "); nothing is rebuilt");
        saveClass = newSAve{};
        boxAll_save = 0;
        return false;
    }
    saveClass = std::move(*parsed);
    // Only a negative count or one above the number of records is refused: 12 against 10 records
    // fails, while 3 against 5 passes and loadx rebuilds the first three.
    if (boxAll_save < 0 || boxAll_save > static_cast<int>(saveClass.classFlow.size())) {
        engine::Log::Error("LoadBox: the saved board holds " + std::to_string(saveClass.classFlow.size()) +
                           " records where " + std::to_string(boxAll_save) +
                           " were written; nothing is rebuilt");
        saveClass = newSAve{};
        boxAll_save = 0;
        return false;
    }
    loadx();
    return true;
}

void controll_game::loadx() {
    for (int index = 0; index < boxAll_save && index < static_cast<int>(saveClass.classFlow.size()); ++index)
        RebuildRecord(saveClass.classFlow[index]);
}

// Makes a slot in the record's column, then a block tied to it through objFlow. The guard runs
// before anything is created, so a bad column or missing template leaves no stray slot behind.
button_flow* controll_game::RebuildRecord(const save_inforBOX& r) {
    if (r.Cotbox < 0 || r.Cotbox > 4 || !slotTemplate || !blockTemplate) return nullptr;
    const int c = r.Cotbox;
    GameObject* slot = engine::Instantiate(*slotTemplate, slotContainers[2]->position());
    slot->transform().SetParent(slotContainers[c], true);
    slot->transform().localScale = Vector3::one();
    txtIntPoint = slot;
    // The layout has to run before the slot's position is read below, because a gold block is
    // placed straight onto it.
    if (auto* layout = slotContainers[c]->gameObject()->GetComponent<engine::VerticalLayoutGroup>())
        layout->Apply();

    button_flow* block = nullptr;
    if (r.Goldbox) {
        const engine::Template* t = goldTemplate ? goldTemplate : blockTemplate;
        GameObject* obj = engine::Instantiate(*t, slot->transform().position(), blockLayers[c]);
        obj->transform().localScale = Vector3::one();
        block = obj->GetComponent<button_flow>();
        block->isMoving = true;
        block->destroyable = false;
        block->objFlow = slot;
        block->checkok = false;
        block->gold = true;
        block->cot = c;
        // A gold block takes its row from the column's running count, not from the record: with
        // hang[3] at 2 it gets row 2, and the count then becomes 3.
        block->hang = hang[c];
    } else {
        // A numbered block starts at its column's launcher instead of at the slot, and keeps the
        // saved row and id.
        Vector3 launcher = Txtok[c]->transform()->position();
        GameObject* obj =
            engine::Instantiate(*blockTemplate, Vector3(launcher.x, launcher.y, -1), blockLayers[c]);
        obj->transform().localScale = Vector3::one();
        txtIntOK = obj;
        block = obj->GetComponent<button_flow>();
        block->isMoving = true;
        block->destroyable = false;
        block->objFlow = slot;
        block->checkok = false;
        block->id = r.IDbox;
        block->cot = c;
        block->hang = r.Hangbox;
        ShowFace(block);
    }
    list_all.emplace_back(block);
    // Raised only after the block is set up, since the gold branch reads the old count as its row.
    hang[c] += 1;
    return block;
}
