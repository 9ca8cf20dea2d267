#pragma once
// A label that counts from one number to another.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class txt_runNum : public engine::Component {
  public:
    int Txtnum = 0;  // shown when idle
    engine::Text* text = nullptr;
    int numNew = 0;  // last amount added

    void Awake() override;
    void addNum(int n);
    void runNum(int n);
    void RunNumAnim(int from, int to);
    engine::IEnumerator RunningNum(int from, int to);
    engine::IEnumerator RunningNum2(int from, int to);
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "txt_runNum"; }

  private:
    void Show(int n);
};
