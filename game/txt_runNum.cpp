/*
 * Animates a label from one number to another, in single steps for short distances and in ten
 * equal jumps for long ones. addNum moves the stored total at once while the label catches up;
 * runNum leaves the total alone.
 */
#include "game/txt_runNum.h"

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Text.h"

void txt_runNum::Awake() {
    if (!text) text = GetComponent<engine::Text>();
}

void txt_runNum::Show(int n) {
    if (text) text->text = std::to_string(n);
}

void txt_runNum::addNum(int n) {
    numNew = n;
    RunNumAnim(Txtnum, Txtnum + n);
    Txtnum += n;
}

void txt_runNum::runNum(int n) {
    RunNumAnim(Txtnum, Txtnum + n);
}

void txt_runNum::RunNumAnim(int from, int to) {
    // Two counts at once would both write the label, so the newer one wins.
    StopAllCoroutines();
    if (std::abs(to - from) > 20)
        StartCoroutine(RunningNum2(from, to));
    else
        StartCoroutine(RunningNum(from, to));
}

engine::IEnumerator txt_runNum::RunningNum(int from, int to) {
    Show(from);
    int distance = std::abs(to - from);
    if (distance == 0) {
        Show(to);
        co_return;
    }
    const int step = to > from ? 1 : -1;
    const double every = 0.1 / distance;
    int n = from;
    for (int i = 0; i < distance; ++i) {
        co_await engine::WaitForSeconds(every);
        n += step;
        Show(n);
    }
    Show(to);
}

engine::IEnumerator txt_runNum::RunningNum2(int from, int to) {
    Show(from);
    // Integer division drops the remainder: 0 to 25 steps by 2 and reaches 20, and the final Show
    // sets 25.
    const int step = (to - from) / 10;
    int n = from;
    // Ten steps of 0.03 s; the small margin keeps float drift from adding an eleventh.
    for (float left = 0.3f; left > 1e-4f; left -= 0.03f) {
        co_await engine::WaitForSeconds(0.03);
        n += step;
        Show(n);
    }
    Show(to);
}
