/*
 * Plays one canned animation at a time on its own object. RunningAnim and RunningAnimByControll
 * both enter Play, which stops the running coroutine and starts the one for the requested kind;
 * that coroutine then changes position, scale, rotation or alpha a little per frame or fixed step.
 * The kinds share timeAlive, speedMove, valueScale and posTarget but read them differently, so a
 * setting that suits one kind may not suit another. originPosition_ is the local resting place
 * that many of the moves return to, and it has to be captured before the object is displaced.
 */
#include "systems/ui/UIAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

using namespace engine;

namespace {

float Dt() {
    return Time::deltaTime;
}
float Df() {
    return Time::fixedDeltaTime;
}

}  // namespace

// A coroutine may have captured the origin before Start runs; capturing again could then record a
// place in the middle of a slide.
void UIAnimation::Start() {
    if (!isCheckLocalPos_) CaptureOrigin();
}

void UIAnimation::RunningAnim(UIAnim kind) {
    Play(kind, false);
}
void UIAnimation::RunningAnimByControll(UIAnim kind) {
    Play(kind, true);
}

void UIAnimation::Play(UIAnim kind, bool byControl) {
    // Two animations would fight over the same transform. A stopped coroutine never reaches its
    // closing lines, so scale, angle, alpha and position stay as the last step left them.
    StopAllCoroutines();
    switch (kind) {
        case UIAnim::scale:
            StartCoroutine(ScaleObject());
            break;
        case UIAnim::vibrate:
            StartCoroutine(VibrateObject());
            break;
        case UIAnim::scale_vibrate:
            StartCoroutine(ScaleVibrateObject());
            break;
        case UIAnim::stamp:
            StartCoroutine(Stamp());
            break;
        case UIAnim::move_and_fade_out:
            StartCoroutine(MoveAndFadeOut());
            break;
        case UIAnim::move_and_fade_out_same_time:
            StartCoroutine(MoveAndFadeOutSameTime());
            break;
        case UIAnim::move_and_fade_in_same_time:
            StartCoroutine(MoveAndFadeInSameTime());
            break;
        case UIAnim::fade_out:
            StartCoroutine(FadeOut());
            break;
        case UIAnim::fade_in:
            StartCoroutine(FadeIn());
            break;
        case UIAnim::fade_in_out:
            StartCoroutine(FadeInOut());
            break;
        case UIAnim::scaleFrom:
            StartCoroutine(ScaleObjectFrom());
            break;
        case UIAnim::move_to_local:
            StartCoroutine(MoveToLocal());
            break;
        case UIAnim::rotate:
            StartCoroutine(Rotate());
            break;
        case UIAnim::move_to_local_zero:
            StartCoroutine(MoveToLocalZero());
            break;
        case UIAnim::scaleFrom2:
            StartCoroutine(ScaleObjectFrom2());
            break;
        case UIAnim::move_and_scale_to_local:
            StartCoroutine(MoveAndScaleToLocal());
            break;
        // Hiding the parent of a root element would hide nothing and leave it slid out.
        case UIAnim::move_and_scale_to_zezo:
            if (transform()->parent()) StartCoroutine(MoveAndScaleToZezo());
            break;
        case UIAnim::move_to_pos_local:
            if (transform()->parent()) StartCoroutine(MoveToPosLocal());
            break;
        // This kind and the next start only through RunningAnimByControll; asked for through
        // RunningAnim, they just stop whatever was running.
        case UIAnim::move_to_pos_local_without_hide_par:
            if (byControl) StartCoroutine(MoveToPosLocal2());
            break;
        case UIAnim::check_local_and_move:
            if (byControl) StartCoroutine(CheckLocalAndMove());
            break;
        default:
            break;
    }
}

// Sets the same absolute alpha on the object and all its descendants, so a child that was half
// transparent does not keep its share. The rest of the colour is kept, except that an object with
// both an image and a text gives the text's colour to both.
void UIAnimation::Fade(Transform* t, float val) {
    if (!t) return;
    GameObject* obj = t->gameObject();
    auto* image = obj->GetComponent<Image>();
    auto* text = obj->GetComponent<Text>();
    Color c = Color::white();
    if (image) c = image->color;
    if (text) c = text->color;
    c.a = val;
    if (image) image->color = c;
    if (text) text->color = c;
    for (Transform* child : t->children()) Fade(child, val);
}

void UIAnimation::CaptureOrigin() {
    originPosition_ = transform()->localPosition;
    isCheckLocalPos_ = true;
}

// Guards the divisions by timeAlive and the loops that count it down: zero, negative numbers,
// infinity and NaN all fail.
bool UIAnimation::TimeOk() const {
    return std::isfinite(timeAlive) && timeAlive > 0;
}

void UIAnimation::SetScale(float s) {
    transform()->localScale = Vector3(s, s, s);
}
void UIAnimation::AddScale(float d) {
    transform()->localScale += Vector3(d, d, d);
}

void UIAnimation::SetParentInactive() {
    if (Transform* p = transform()->parent()) p->gameObject()->SetActive(false);
}

// Pulses around size 1, with v as the current offset, turning at valueScale above and below. With
// valueScale 0.1, timeAlive 0.5 and speedMove 1 the size changes by 0.2 per second: 0.5 s up to
// 1.1, 1 s down to 0.9 and 0.5 s back, so 2 s a swing. With restAfter above 0 it rests after that
// many swings until the next press.
IEnumerator UIAnimation::ScaleObject() {
    SetScale(1);
    float v = 0;
    float dir = 1;
    int swings = 0;
    uint64_t presses = Input::presses();
    for (;;) {
        if (!TimeOk()) {
            SetScale(1);
            co_return;
        }
        const float step = speedMove * Dt() * (valueScale / timeAlive);
        AddScale(dir * step);
        co_await WaitForEndOfFrame();
        const float before = v;
        // Adds the very step already given to the scale, not a new one from this frame's time, so
        // v and the real size stay together.
        v += dir * step;
        if (dir > 0 && v >= valueScale) dir = -1;
        if (dir < 0 && v <= -valueScale) dir = 1;
        if (restAfter <= 0) continue;
        // A press during the pulse starts the count of swings over, so the rest comes restAfter
        // whole swings after the last press.
        if (Input::presses() != presses) {
            presses = Input::presses();
            swings = 0;
        }
        // Back up through its own size: one whole swing.
        if (!(before < 0 && v >= 0) || ++swings < restAfter) continue;
        // The crossing usually lands a little above 0; resetting both size and v removes that
        // excess before the rest.
        SetScale(1);
        v = 0;
        dir = 1;
        swings = 0;
        auto pressed = [presses] { return Input::presses() != presses; };
        co_await WaitUntil(pressed);
        presses = Input::presses();
    }
}

// Picks a new random angle every 1/40 s until timeAlive is used up, so 0.5 s gives about 20 of
// them. The last angle stays when it ends.
IEnumerator UIAnimation::VibrateObject() {
    do {
        if (!TimeOk()) co_return;
        float remaining = timeAlive;
        while (remaining > 0) {
            transform()->SetRotationZ(Random::Range(-valueVibrate, valueVibrate));
            co_await WaitForSeconds(1.0 / 40);
            remaining -= 1.f / 40;
        }
    } while (isLoop);
}

// Runs until another kind is played or timeAlive becomes unusable; isLoop is not consulted. Unlike
// ScaleObject it swings around the size it finds, and the angle reaches five times valueVibrate
// either way.
IEnumerator UIAnimation::ScaleVibrateObject() {
    float v = 0;
    float dir = 1;
    for (;;) {
        if (!TimeOk()) co_return;
        const float step = (valueScale / timeAlive) * Df();
        AddScale(dir * step);
        transform()->SetRotationZ(Random::Range(-5 * valueVibrate, 5 * valueVibrate));
        co_await WaitForFixedUpdate();
        v += dir * step;
        if (dir > 0 && v >= valueScale) dir = -1;
        if (dir < 0 && v <= -valueScale) dir = 1;
    }
}

// Enlarges the object by valueScale, shrinks it back at 10 per second, then shakes it for ten
// steps of 0.01 s. A valueScale of 2 takes about 0.2 s to come down and shakes within 4 either
// way. timeAlive plays no part, so there is no TimeOk test.
IEnumerator UIAnimation::Stamp() {
    do {
        const Vector3 remembered = transform()->localScale;
        AddScale(valueScale);
        float t = valueScale;
        while (t > 0) {
            AddScale(-10 * Dt());
            co_await WaitForEndOfFrame();
            t -= 10 * Dt();
        }
        // The frame steps rarely add up to exactly valueScale; restoring the remembered size stops
        // the error from growing over repeated stamps.
        transform()->localScale = remembered;
        for (int i = 0; i < 10; ++i) {
            transform()->SetRotationZ(Random::Range(-2 * valueScale, 2 * valueScale));
            co_await WaitForSeconds(0.01);
        }
        transform()->SetRotationZ(0);
        co_await WaitForSeconds(2);
    } while (isLoop);
}

// Here posTarget is a world position, while the origin it returns to is local. The move comes
// first and the fade after it, at 2 per second, so about half a second whatever timeAlive is.
IEnumerator UIAnimation::MoveAndFadeOut() {
    for (;;) {
        if (!TimeOk()) break;
        Vector3 velocity;
        float dis = Vector3::Distance(transform()->position(), posTarget);
        // SmoothDamp slows down as it nears the target, so the last 0.1 is covered by a jump
        // instead of waited for.
        while (dis > 0.1f) {
            transform()->SetPosition(
                Vector3::SmoothDamp(transform()->position(), posTarget, velocity, timeAlive * 0.25f, Dt()));
            dis = Vector3::Distance(transform()->position(), posTarget);
            co_await WaitForEndOfFrame();
        }
        transform()->SetPosition(posTarget);
        float alpha = 1;
        Fade(transform(), 1);
        co_await WaitForEndOfFrame();
        for (;;) {
            alpha -= 2 * Dt();
            if (alpha <= 0) break;
            Fade(transform(), alpha);
            co_await WaitForEndOfFrame();
        }
        if (!isLoop) {
            // No wait stands between hiding the object and moving it back, so it is already home
            // when it is next switched on.
            gameObject()->SetActive(false);
            transform()->localPosition = originPosition_;
            co_return;
        }
        co_await WaitForSeconds(1);
        Fade(transform(), 1);
        transform()->localPosition = originPosition_;
    }
    // No usable duration: straight to the end of the move.
    transform()->SetPosition(posTarget);
    Fade(transform(), 0);
    gameObject()->SetActive(false);
    transform()->localPosition = originPosition_;
}

// Moves and fades together, and posTarget is a local position here. Alpha falls by Df() /
// timeAlive per fixed step: with timeAlive 2 and a step of 0.02 that is 0.01, or 100 steps to
// zero. An unusable timeAlive skips the loop and goes straight to the hidden end state.
IEnumerator UIAnimation::MoveAndFadeOutSameTime() {
    if (!isCheckLocalPos_) CaptureOrigin();
    transform()->localPosition = originPosition_;
    for (;;) {
        float t = timeAlive;
        Vector3 velocity;
        float alpha = 1;
        while (TimeOk() && t > 0) {
            transform()->localPosition =
                Vector3::SmoothDamp(transform()->localPosition, posTarget, velocity, timeAlive * 0.25f, Dt());
            Fade(transform(), alpha);
            co_await WaitForFixedUpdate();
            t -= Df();
            alpha -= Df() / timeAlive;
        }
        transform()->localPosition = posTarget;
        if (!TimeOk()) Fade(transform(), 0);
        if (!isLoop || !TimeOk()) break;
        co_await WaitForSeconds(1);
        Fade(transform(), 1);
        transform()->localPosition = originPosition_;
    }
    gameObject()->SetActive(false);
    transform()->localPosition = originPosition_;
}

// The reverse fade, towards a world posTarget, and the object stays switched on at the end. The
// first pass starts from wherever the object stands; repeats start from originPosition_.
IEnumerator UIAnimation::MoveAndFadeInSameTime() {
    for (;;) {
        float t = timeAlive;
        Vector3 velocity;
        float alpha = 0;
        Fade(transform(), 0);
        while (TimeOk() && t > 0) {
            transform()->SetPosition(
                Vector3::SmoothDamp(transform()->position(), posTarget, velocity, timeAlive * 0.25f, Dt()));
            Fade(transform(), alpha);
            co_await WaitForFixedUpdate();
            t -= Df();
            alpha += Df() / timeAlive;
        }
        transform()->SetPosition(posTarget);
        if (!TimeOk()) {
            Fade(transform(), 1);
            co_return;
        }
        if (!isLoop) co_return;
        co_await WaitForSeconds(1);
        transform()->localPosition = originPosition_;
    }
}

// Only alpha changes: the object stays active after fading out, unlike in the kinds that also
// move.
IEnumerator UIAnimation::FadeOut() {
    float alpha = 1;
    for (;;) {
        if (!TimeOk()) {
            Fade(transform(), 0);
            co_return;
        }
        alpha -= Df() / timeAlive;
        Fade(transform(), alpha);
        co_await WaitForFixedUpdate();
        if (alpha > 0) continue;
        if (!isLoop) co_return;
        alpha = 1;
    }
}

IEnumerator UIAnimation::FadeIn() {
    float alpha = 0;
    for (;;) {
        if (!TimeOk()) {
            Fade(transform(), 1);
            co_return;
        }
        alpha += Df() / timeAlive;
        Fade(transform(), alpha);
        co_await WaitForFixedUpdate();
        if (alpha < 1) continue;
        if (!isLoop) co_return;
        alpha = 0;
    }
}

// Dips from full alpha to valueScale and back, each way at 1 per half timeAlive. With valueScale
// 0.2 and timeAlive 1 that is 0.8 at 2 per second, 0.4 s each way; only a valueScale of 0 uses the
// whole timeAlive.
IEnumerator UIAnimation::FadeInOut() {
    for (;;) {
        bool waited = false;
        float alpha = 1;
        while (TimeOk() && alpha > valueScale) {
            alpha -= Df() / (0.5f * timeAlive);
            Fade(transform(), alpha);
            co_await WaitForFixedUpdate();
            waited = true;
        }
        while (TimeOk() && alpha < 1) {
            alpha += Df() / (0.5f * timeAlive);
            Fade(transform(), alpha);
            co_await WaitForFixedUpdate();
            waited = true;
        }
        if (!TimeOk()) {
            Fade(transform(), 1);
            co_return;
        }
        if (!isLoop) co_return;
        // A lowest alpha of 1 or more makes an empty pass; it must still give the frame back.
        if (!waited) co_await NextFrame();
    }
}

IEnumerator UIAnimation::ScaleObjectFrom() {
    for (;;) {
        const float xSc = transform()->localScale.x;
        if (!TimeOk()) {
            SetScale(xSc);
            co_return;
        }
        SetScale(valueScale);
        const float diff = xSc - valueScale;
        float v = 0;
        const float dir = diff >= 0 ? 1.f : -1.f;
        bool running = true;
        while (running && TimeOk()) {
            const float step = diff / timeAlive * Df();
            AddScale(dir * step * 3);
            co_await WaitForFixedUpdate();
            v += dir * step * 3;
            if (dir > 0 && v >= diff)
                running = false;
            else if (dir < 0 && v <= -diff)
                running = false;
        }
        // Drops the overshoot of the last step, so a looping pass reads the same target size
        // again.
        SetScale(xSc);
        if (!isLoop || !TimeOk()) co_return;
    }
}

IEnumerator UIAnimation::ScaleObjectFrom2() {
    for (;;) {
        const float xSc = transform()->localScale.x;
        if (!TimeOk()) {
            SetScale(xSc);
            co_return;
        }
        SetScale(valueScale);
        // The extra 0.05 carries the growth past the target: towards size 1 it reaches about 1.05,
        // holds for 0.04 s and then drops to 1.
        const float diff = xSc - valueScale + 0.05f;
        float v = 0;
        const float dir = diff >= 0 ? 1.f : -1.f;
        bool running = true;
        while (running && TimeOk()) {
            const float step = diff / timeAlive * Df();
            AddScale(dir * step * 3);
            co_await WaitForEndOfFrame();
            v += dir * step * 3;
            if (dir > 0 && v >= diff)
                running = false;
            else if (dir < 0 && v <= -diff)
                running = false;
        }
        co_await WaitForSeconds(0.04);
        SetScale(xSc);
        if (!isLoop || !TimeOk()) co_return;
    }
}

// Slides in from posTarget to where the object stands now. The zero scale keeps it out of sight
// during the short wait before the origin is captured.
IEnumerator UIAnimation::MoveToLocal() {
    SetScale(0);
    if (!isCheckLocalPos_) {
        co_await WaitForSeconds(0.01);
        CaptureOrigin();
    }
    SetScale(1);
    const Vector3 home = transform()->localPosition;
    transform()->localPosition = posTarget;
    // MoveTowards lands exactly on its goal, so comparing for equality ends the loop, provided
    // speedMove is above 0. At speedMove 1000 a distance of 500 takes half a second.
    while (transform()->localPosition != home) {
        transform()->localPosition = Vector3::MoveTowards(transform()->localPosition, home, speedMove * Dt());
        co_await WaitForEndOfFrame();
    }
    transform()->localPosition = originPosition_;
}

IEnumerator UIAnimation::Rotate() {
    while (isLoop) {
        // Added once per frame and not scaled by time, so the turning speed follows the frame
        // rate: 2 per frame is 120 per second at 60 frames.
        transform()->localRotationZ += speedMove;
        co_await WaitForEndOfFrame();
    }
}

IEnumerator UIAnimation::MoveToLocalZero() {
    // posTarget is an output here: it keeps the starting place for the repeats, and a kind played
    // later will find this value in it.
    posTarget = transform()->localPosition;
    for (;;) {
        while (transform()->localPosition != Vector3::zero()) {
            transform()->localPosition =
                Vector3::MoveTowards(transform()->localPosition, Vector3::zero(), speedMove * Dt());
            co_await WaitForEndOfFrame();
        }
        if (!isLoop) {
            gameObject()->SetActive(false);
            co_return;
        }
        // The target shows for a frame, then the slide starts again from where it began.
        co_await WaitForEndOfFrame();
        transform()->localPosition = posTarget;
    }
}

// Slides in from posTarget while growing from nothing. Growth runs at 2.3 per second, so full size
// comes after about 0.43 s however long the slide is; a shorter slide is brought to size 1 at the
// end.
IEnumerator UIAnimation::MoveAndScaleToLocal() {
    SetScale(0);
    // Compares positions instead of using isCheckLocalPos_, so an object placed elsewhere since
    // the last capture gets a new origin.
    if (originPosition_ != transform()->localPosition) {
        co_await WaitForSeconds(0.01);
        originPosition_ = transform()->localPosition;
    }
    float s = 0;
    const Vector3 home = transform()->localPosition;
    transform()->localPosition = posTarget;
    while (transform()->localPosition != home) {
        s = std::min(s + 2.3f * Dt(), 1.f);
        SetScale(s);
        transform()->localPosition = Vector3::MoveTowards(transform()->localPosition, home, speedMove * Dt());
        co_await WaitForEndOfFrame();
    }
    SetScale(1);
    transform()->localPosition = originPosition_;
}

// The way out: slides to posTarget and shrinks to nothing in about 0.43 s. Size and place are
// restored before the parent is switched off, so the object is ready when the parent is shown
// again.
IEnumerator UIAnimation::MoveAndScaleToZezo() {
    SetScale(0);
    if (originPosition_ != transform()->localPosition) {
        co_await WaitForSeconds(0.01);
        originPosition_ = transform()->localPosition;
    }
    float s = 1;
    while (transform()->localPosition != posTarget) {
        s = Mathf::Clamp01(s - 2.3f * Dt());
        SetScale(s);
        transform()->localPosition =
            Vector3::MoveTowards(transform()->localPosition, posTarget, speedMove * Dt());
        co_await WaitForEndOfFrame();
    }
    SetScale(1);
    transform()->localPosition = originPosition_;
    SetParentInactive();
}

// Needs an origin captured beforehand, since it takes no capture of its own. At the end it hides
// the parent, not just this object, and returns to the saved place.
IEnumerator UIAnimation::MoveToPosLocal() {
    const Vector3 saved = originPosition_;
    for (;;) {
        while (transform()->localPosition != posTarget) {
            transform()->localPosition =
                Vector3::MoveTowards(transform()->localPosition, posTarget, speedMove * Dt());
            co_await WaitForEndOfFrame();
        }
        if (!isLoop) {
            SetParentInactive();
            transform()->localPosition = saved;
            co_return;
        }
        co_await WaitForEndOfFrame();
        transform()->localPosition = saved;
    }
}

// Same slide, but it captures a missing origin itself, leaves the parent on and stays at posTarget
// unless looping.
IEnumerator UIAnimation::MoveToPosLocal2() {
    if (!isCheckLocalPos_) {
        co_await WaitForSeconds(0.01);
        CaptureOrigin();
    }
    for (;;) {
        while (transform()->localPosition != posTarget) {
            transform()->localPosition =
                Vector3::MoveTowards(transform()->localPosition, posTarget, speedMove * Dt());
            co_await WaitForEndOfFrame();
        }
        if (!isLoop) co_return;
        co_await WaitForEndOfFrame();
        transform()->localPosition = originPosition_;
    }
}

// Slides back to the origin, for instance after MoveToPosLocal2. If no origin was known, the
// current place becomes the origin and nothing moves.
IEnumerator UIAnimation::CheckLocalAndMove() {
    if (!isCheckLocalPos_) {
        co_await WaitForSeconds(0.01);
        CaptureOrigin();
    }
    while (transform()->localPosition != originPosition_) {
        transform()->localPosition =
            Vector3::MoveTowards(transform()->localPosition, originPosition_, speedMove * Dt());
        co_await WaitForEndOfFrame();
    }
}
