// The developer tool behind keys Q and A: mark the top rows of the board, then clear them.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/button_flow.h"
#include "game/controll_game.h"

void controll_game::dellPush_Booster() {
    newlistDell.clear();
    intIDmax.clear();
    for (int i = 0; i < kColumns; ++i) {
        for (button_flow* b : ColumnBlocks(i))
            if (b->hang <= 1 && b->id == maxID) intIDmax.push_back(i);
        intdell[i] = 0;
    }
    auto markTopRows = [this] {
        for (int i = 0; i < kColumns; ++i)
            for (button_flow* b : ColumnBlocks(i))
                if (b->hang <= 1 && b->id != maxID) {
                    newlistDell.emplace_back(b->gameObject());
                    intdell[i] += 1;
                }
    };
    markTopRows();
    if (intIDmax.size() < 2) return;
    // One column of the largest value may be spared; r == size spares none.
    int r = engine::Random::Range(0, static_cast<int>(intIDmax.size()) + 1);
    for (int j = 0; j < static_cast<int>(intIDmax.size()); ++j) {
        if (j == r) continue;
        int col = intIDmax[j];
        for (button_flow* b : ColumnBlocks(col))
            if (b->id == maxID) {
                newlistDell.emplace_back(b->gameObject());
                intdell[col] += 1;
            }
    }
}

void controll_game::abcv() {
    for (const auto& ref : newlistDell) {
        engine::GameObject* obj = ref.get();
        if (!obj || obj->isDestroying()) continue;
        button_flow* b = obj->GetComponent<button_flow>();
        if (!b) continue;
        list_all.erase(std::remove_if(list_all.begin(), list_all.end(),
                                      [b](const engine::Ref<button_flow>& r) { return r.get() == b; }),
                       list_all.end());
        b->DestroyObFollow();
        lstWaitCheck->erase(std::remove_if(lstWaitCheck->begin(), lstWaitCheck->end(),
                                           [b](const engine::Ref<button_flow>& r) { return r.get() == b; }),
                            lstWaitCheck->end());
        engine::Destroy(obj);
    }
    StartCoroutine(thaydoix(0));
    for (int i = 0; i < kColumns; ++i) {
        for (const auto& ref : list_all)
            if (button_flow* b = ref.get(); b && b->cot == i) b->hang -= intdell[i];
        // Keep the next shot's row in step with what is left of the column.
        hang[i] = static_cast<int>(ColumnBlocks(i).size());
    }
}
