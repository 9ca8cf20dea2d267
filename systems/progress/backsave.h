#pragma once
// Lives for the whole run: the shuffled pool behind every weighted draw, and the board's save
// when the app goes to the background.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"

class backsave : public engine::Component, public engine::Singleton<backsave> {
  public:
    // 0 to 999, each once, shuffled; built once per run.
    std::vector<int> randomNumber;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause) override;
    bool WantsUpdate() const override { return false; }

    void setRandomNumber();

    std::string TypeName() const override { return "backsave"; }
};
