/*
 * Moves values towards a target by a fraction, a capped step or a damped spring. The scalar spring
 * runs through the vector one on the x axis, so both share the same arithmetic. The spring's state
 * lives in the caller's velocity, which has to be handed back on the next step.
 */
#include "engine/math/Vector.h"

#include <algorithm>

namespace engine {

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float sq = d.sqrMagnitude();
    // Returning target itself ends the move exactly and avoids dividing by zero at distance 0. A
    // negative maxDelta skips the snap and moves away from the target.
    if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
    return current + d / std::sqrt(sq) * maxDelta;
}

// Critically damped spring (Game Programming Gems 4, 1.10), the velocity kept between steps.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = change.sqrMagnitude();
    // Limits the gap the spring acts on: with maxSpeed 10 and smoothTime 0.5, a gap of 8 counts as
    // 5.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never overshoot the target.
    Vector3 origMinusCurrent = originalTo - current;
    Vector3 outMinusOrig = output - originalTo;
    // A positive dot product means output has passed the target: going from 0 to 10, an output of
    // 11 gives 10 * 1.
    if (origMinusCurrent.x * outMinusOrig.x + origMinusCurrent.y * outMinusOrig.y +
            origMinusCurrent.z * outMinusOrig.z >
        0) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

namespace Mathf {
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    Vector3 v{velocity, 0, 0};
    Vector3 r = Vector3::SmoothDamp({current, 0, 0}, {target, 0, 0}, v, smoothTime, deltaTime, maxSpeed);
    velocity = v.x;
    return r.x;
}
}  // namespace Mathf

}  // namespace engine
