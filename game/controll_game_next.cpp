// The next block: the weighted pick over the run's shuffled pool, helpful and random picks.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/button_flow.h"
#include "game/controll_game.h"
#include "systems/progress/backsave.h"

int controll_game::randomNumber(const std::vector<int>& probabilityEnemy, int k) {
    backsave* pool = backsave::instance.get();
    // An empty pool is filled on first use; any size other than 1000 falls back to the plain draw
    // below.
    if (pool && pool->randomNumber.empty()) pool->setRandomNumber();
    int a;
    if (pool && pool->randomNumber.size() == 1000) {
        a = pool->randomNumber[engine::Random::Range(0, 1000)];
    } else {
        // Without the run's pool (a scene built on its own) a plain draw keeps play going.
        a = engine::Random::Range(0, 1000);
    }
    // k = 0 keeps the raw draw, -1 forces 0, and any other k takes the remainder: 685 with k = 100
    // gives 85.
    int v = k == 0 ? a : k == -1 ? 0 : a % k;
    int sum = 0;
    for (size_t i = 0; i < probabilityEnemy.size(); ++i) {
        sum += probabilityEnemy[i];
        if (v < sum) return static_cast<int>(i);
    }
    // Weights may total less than the range. With {30, 40} and k = 100, draws 70 to 99 pass both
    // sums and fall to index 0 as well.
    return 0;
}

void controll_game::AIRandom() {
    button_flow* candidate = nullptr;
    int bestRow = 0;
    for (int c = 0; c < kColumns; ++c) {
        button_flow* bottom = BottomBlock(c, true);
        // Finds the column reaching furthest down; on a tie the later column wins.
        if (bottom && bottom->hang >= bestRow) {
            bestRow = bottom->hang;
            candidate = bottom;
        }
    }
    std::vector<int> w;
    if (score < lvscore[0])
        w = {80, 20};
    else if (score < lvscore[1])
        w = {60, 40};
    else if (score < lvscore[2])
        w = {30, 40};
    else if (score < lvscore[3])
        w = {10, 40};
    else
        w = {5, 90};
    int d = randomNumber(w, 100);
    // With no candidate neither pick runs and AI_good keeps its earlier value.
    if (candidate) {
        bool low = candidate->transform()->position().y <= vitriDown;
        th1(low && candidate->checkok && d == 0 ? 1 : 0);
    }
    bool any = false;
    int largest = 0;
    for (const auto& ref : list_all)
        if (const button_flow* b = ref.get()) {
            largest = any ? std::max(largest, b->id) : b->id;
            any = true;
        }
    if (any) maxID = largest;
}

void controll_game::th1(int a) {
    if (a == 1) {
        for (int c = 0; c < kColumns; ++c) {
            button_flow* bottom = BottomBlock(c, false);
            // Repeated values stay in the list and weigh more: bottoms of 8, 8 and 32 make 8 twice
            // as likely as 32. With none up to 64, the pick is 64.
            if (bottom && bottom->id <= 64) listgood1.push_back(bottom->id);
        }
        if (!listgood1.empty()) {
            AI_good = listgood1[engine::Random::Range(0, static_cast<int>(listgood1.size()))];
            listgood1.clear();
        } else {
            AI_good = 64;
        }
    } else if (a == 0) {
        int r = engine::Random::Range(0, intMAX);
        rd = r;
        AI_good = r;
    }
}
