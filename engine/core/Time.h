#pragma once
#include <cstdint>

namespace engine {

// Game time. Written only by the World's frame loop; read by everyone.
class Time {
  public:
    static inline float deltaTime = 0;  // scaled, capped; the fixed step inside fixed steps
    static inline float unscaledDeltaTime = 0;
    static inline double time = 0;  // scaled game time at the start of this frame
    static inline double unscaledTime = 0;
    static inline double fixedTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline float timeScale = 1;
    static inline double realtimeSinceStartup = 0;
    static inline int64_t frameCount = 0;
    static inline int64_t fixedStepCount = 0;
    static inline int targetFrameRate = 60;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        time = unscaledTime = fixedTime = realtimeSinceStartup = 0;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        timeScale = 1;
        frameCount = fixedStepCount = 0;
        targetFrameRate = 60;
        inFixedTimeStep = false;
    }
};

}  // namespace engine
