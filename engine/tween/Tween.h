#pragma once
// The tweener: moves, scales or fades an object over time (or at a speed) with an easing curve,
// after an optional delay, and calls a named method on a target when done.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

enum class Ease { Linear, InCubic, OutCubic, InOutCubic, OutExpo, InExpo, OutQuad, OutBack };
float Evaluate(Ease e, float t);

class TweenHandle {
  public:
    explicit TweenHandle(uint64_t id = 0) : id_(id) {}
    TweenHandle& setDelay(float seconds);
    TweenHandle& setEase(Ease e);
    TweenHandle& setSpeed(float unitsPerSecond);  // duration from the distance at start
    // On completion call `method` on `target`'s components, with `param` as the argument.
    TweenHandle& setOnComplete(GameObject* target, const std::string& method, GameObject* param = nullptr);
    TweenHandle& setOnComplete(std::function<void()> fn);
    TweenHandle& setIgnoreTimeScale(bool on);
    uint64_t id() const { return id_; }
    bool isRunning() const;

  private:
    uint64_t id_;
};

class Tween : public EngineSystem {
  public:
    static Tween& Get();
    static TweenHandle Move(GameObject* obj, Vector3 worldTo, float seconds);
    static TweenHandle MoveLocal(GameObject* obj, Vector3 localTo, float seconds);
    static TweenHandle MoveLocalX(GameObject* obj, float localX, float seconds);
    static TweenHandle MoveBy(GameObject* obj, Vector3 localDelta, float seconds);
    static TweenHandle Scale(GameObject* obj, Vector3 to, float seconds);
    // Alpha of every Graphic and SpriteRenderer on the object (not its children).
    static TweenHandle Fade(GameObject* obj, float toAlpha, float seconds);
    static TweenHandle Value(float from, float to, float seconds, std::function<void(float)> onUpdate,
                             GameObject* owner = nullptr);
    static void Kill(GameObject* obj);  // every tween of the object, without completion
    static void Cancel(TweenHandle h);
    static int CountOf(GameObject* obj);
    static bool IsTweening(GameObject* obj) { return CountOf(obj) > 0; }

    void OnLateUpdate() override;
    void OnObjectDestroyed(GameObject& obj) override;
    void OnWorldReset() override;
};

}  // namespace engine
