#pragma once
// A canned animation that a UI element plays each time it is enabled (its `type`), or on demand
// from a control or an animation event (RunningAnimByControll). Every kind is a stepped task of
// this component and touches only its own element: scale, position, rotation, activity (the parent
// for kinds 16 and 17) and the alpha of the element's images and texts and all their descendants.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

enum class UIAnim {
    scale = 0,
    vibrate = 1,
    scale_vibrate = 2,
    stamp = 3,
    move_and_fade_out = 4,
    move_and_fade_out_same_time = 5,
    move_and_fade_in_same_time = 6,
    fade_out = 7,
    fade_in = 8,
    fade_in_out = 9,
    scaleFrom = 10,
    move_to_local = 11,
    rotate = 12,
    move_to_local_zero = 13,
    scaleFrom2 = 14,
    move_and_scale_to_local = 15,
    move_and_scale_to_zezo = 16,
    move_to_pos_local = 17,
    move_to_pos_local_without_hide_par = 18,
    check_local_and_move = 19,
};

class UIAnimation : public engine::Component {
  public:
    UIAnim type = UIAnim::scale;
    float valueScale = 0.2f;    // amplitude; its meaning depends on the kind
    float valueVibrate = 2;     // degrees, kinds 1 and 2
    float speedMove = 20;       // local units per second; degrees per frame in kind 12
    float timeAlive = 2;        // seconds
    engine::Vector3 posTarget;  // world position for kinds 4 and 6, local for the others
    bool isLoop = false;
    // Kind 0: whole swings after which the pulse rests at its own size until the next key press
    // or tap (0: it never rests). A screen left alone then stands still and costs nothing.
    int restAfter = 0;

    // Stops every task of this component, then plays `kind` (0 to 17; 18 and 19 only by control).
    void RunningAnim(UIAnim kind);
    // The same for all twenty kinds; bound to controls and animation events in the scene.
    void RunningAnimByControll(UIAnim kind);
    // Alpha of the image and text on `t` and on all its descendants, keeping their colours.
    static void Fade(engine::Transform* t, float val);

    engine::Vector3 originPosition() const { return originPosition_; }
    bool isCheckLocalPos() const { return isCheckLocalPos_; }

    void OnEnable() override { RunningAnim(type); }
    void Start() override;
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "UIAnimation"; }

    engine::IEnumerator ScaleObject();
    engine::IEnumerator VibrateObject();
    engine::IEnumerator ScaleVibrateObject();
    engine::IEnumerator Stamp();
    engine::IEnumerator MoveAndFadeOut();
    engine::IEnumerator MoveAndFadeOutSameTime();
    engine::IEnumerator MoveAndFadeInSameTime();
    engine::IEnumerator FadeOut();
    engine::IEnumerator FadeIn();
    engine::IEnumerator FadeInOut();
    engine::IEnumerator ScaleObjectFrom();
    engine::IEnumerator MoveToLocal();
    engine::IEnumerator Rotate();
    engine::IEnumerator MoveToLocalZero();
    engine::IEnumerator ScaleObjectFrom2();
    engine::IEnumerator MoveAndScaleToLocal();
    engine::IEnumerator MoveAndScaleToZezo();
    engine::IEnumerator MoveToPosLocal();
    engine::IEnumerator MoveToPosLocal2();
    engine::IEnumerator CheckLocalAndMove();

  private:
    void Play(UIAnim kind, bool byControl);
    void CaptureOrigin();
    // A duration the kinds can divide by; any other value sends a kind to its end state, so a
    // bad setting can never spin a loop that never waits.
    bool TimeOk() const;
    void SetScale(float s);
    void AddScale(float d);
    void SetParentInactive();

    engine::Vector3 originPosition_;
    bool isCheckLocalPos_ = false;
};
