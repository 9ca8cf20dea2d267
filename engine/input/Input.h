#pragma once
// Keyboard and pointer state for the frame, fed by the app (SDL events) or by scripts.
// Pointer positions are screen pixels (origin top left of the output).
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Vector.h"

namespace engine {

class PointerEvents;
class Button;

enum class KeyCode { None, A, C, Q, R, S, T, Escape, Space, Return, Back };

class Input : public EngineSystem {
public:
    static Input& Get();

    // Feeding (app or script), consumed by the next frame's input phase.
    void QueueKey(KeyCode k);
    void QueuePointerDown(Vector3 screen);
    void QueuePointerUp(Vector3 screen);
    void QueuePointerMove(Vector3 screen);
    // Scripted input straight at a component, skipping hit tests.
    void QueueDownOn(PointerEvents* target);
    void QueueUpOn(PointerEvents* target);
    void QueueClick(Button* target);

    static bool GetKeyDown(KeyCode k);
    static bool GetKey(KeyCode k);
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static KeyCode KeyFromName(const std::string& name);  // "Q", "a", "Escape"...

    void OnInput() override;
    void OnWorldReset() override;
};

}  // namespace engine
