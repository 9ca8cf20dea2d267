#pragma once
// Where the pointer's events go. A down goes to the topmost tap area or button under it
// (engine/ui/HitTest.h); the up goes to whatever received the down, and a click fires when the up
// lands on that same receiver. Moves of a held pointer can become a drag (engine/ui/DragEvents.h);
// a button pressed under a drag is let go without a click.
//
// Input feeds it: Input::Get().SetPointerListener(&PointerDispatch::Get()) (engine::InstallSystems
// does). The scripted presses below go through Input's queue, in order with the raw events.
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"

namespace engine {

class Button;
class Component;
class GameObject;
class PointerEvents;

class PointerDispatch : public PointerListener {
  public:
    static PointerDispatch& Get();

    // Scripted input straight at a component in the next input phase, skipping hit tests.
    void QueueDownOn(PointerEvents* target);
    void QueueUpOn(PointerEvents* target);
    void QueueClick(Button* target);

    static constexpr float kDragThreshold = 10;     // pixels a held pointer moves before a drag
    static constexpr double kVelocityWindow = 0.1;  // seconds a drag's velocity is measured over
    bool dragging() const { return dragging_; }
    // The component holding the pointer since its down (null when none).
    Component* pressedTarget() const { return pressed_.get(); }

    void OnPointerDown(Vector3 screen) override;
    void OnPointerMove(Vector3 screen) override;
    void OnPointerUp(Vector3 screen) override;
    void OnInputReset() override;

  private:
    void Press(Component* target);
    void Release(Component* target, bool overTarget);
    void DownOn(PointerEvents* target);
    void UpOn(PointerEvents* target);
    // Drags: the held pointer's path, the drag's start, its moves and its end.
    void PointerMoved(Vector3 pos);
    enum class DragPhase { Begin, Move, End };
    void SendDrag(DragPhase phase, Vector3 pos);
    void EndDrag(Vector3 pos);
    Vector2 PointerVelocity() const;

    Vector3 last_;  // where the pointer's last event put it
    Ref<Component> pressed_;
    bool scaledPress_ = false;

    struct Sample {
        double t;
        Vector3 pos;
    };
    Ref<GameObject> dragTarget_;  // would take a drag from the held pointer
    bool dragging_ = false;
    Vector3 pressPos_, lastDragPos_;
    std::vector<Sample> samples_;  // the held pointer's recent positions, oldest first
};

}  // namespace engine
