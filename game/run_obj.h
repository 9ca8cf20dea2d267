#pragma once
// One column carrier: moves its column's slot container down as play goes on and up when pushed.
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

class run_obj : public engine::Component {
  public:
    run_obj();

    float yyFist = 0;
    float YYNew = 0;
    float xx = 0;
    float yy = 0;
    float zz = 0;
    float vitriUp = 0;
    float vitriHelp = 0;
    float floatHelpDown = 0;
    float addspeed = 0;
    engine::Vector3 vecfirt;
    bool checkcc = false;
    engine::Vector3 newpos;

    // Shared by the five carriers; they outlive a reload of the play scene.
    static inline bool checkbutton = true;
    static inline bool checkHelp = false;
    static inline bool checkHelpDownAll = false;

    // Scene setting: the six reference heights (siblings of the carriers).
    std::array<engine::Transform*, 6> positionUpDow{};

    // Below this local height the game ends.
    static constexpr float kEndHeight = 680;
    static constexpr float kPushSpeed = 800;

    void Start() override;
    void Update() override;

    void resetAddSpeed(int ax);
    void pushbooster(float a);
    void runposition();
    void dmmx();
    void stopTimeIE();
    engine::IEnumerator timeIE();
    void endGame();
    // endGame for the column that crossed the line (0 to 4): the end panel lights it. The 680
    // line names this carrier's column; the end line names the column of the block touching it.
    void endGameFrom(int crossed);

    // The stored height of a continued board; the start height, logged, when the stored value
    // could not be one (not finite, at or below the end line, above the start).
    static float ContinuedHeight(float start, bool report);

    std::string TypeName() const override { return "run_obj"; }

  private:
    engine::Coroutine timeTask_;
};
