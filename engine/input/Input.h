#pragma once
// Keyboard and pointer state for the frame, fed by the app (SDL events) or by scripts.
// Pointer positions are screen pixels (origin top left of the output).
//
// Queued events are applied in the next frame's input phase, in the order they were queued.
// What the pointer presses, clicks and drags is the UI's business (engine/ui/PointerDispatch.h):
// Input hands each pointer event to its listener as it applies it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Vector.h"

union SDL_Event;

namespace engine {

// The keys a game can read: letters, the digit row, function keys, arrows and the common others.
// Back is the phone's back button (Escape on a desktop is its own key).
// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Escape, Space, Return, Tab, Backspace, Delete, Back,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
};
// clang-format on

// Hears the pointer's events in queue order, each after Input's own state took it in.
class PointerListener {
  public:
    virtual ~PointerListener() = default;
    virtual void OnPointerDown(Vector3 screen) = 0;
    virtual void OnPointerMove(Vector3 screen) = 0;
    virtual void OnPointerUp(Vector3 screen) = 0;
    virtual void OnInputReset() = 0;  // the world was reset: forget any press
};

class Input : public EngineSystem {
  public:
    static Input& Get();

    // Feeding (app or script), consumed by the next frame's input phase.
    void QueueKey(KeyCode k);      // a press and release within one frame
    void QueueKeyDown(KeyCode k);  // held until QueueKeyUp
    void QueueKeyUp(KeyCode k);
    void QueuePointerDown(Vector3 screen);
    void QueuePointerUp(Vector3 screen);
    void QueuePointerMove(Vector3 screen);
    // A call made in the input phase at its place among the queued events (scripted presses).
    void QueueAction(std::function<void()> action);
    // Feeds an SDL keyboard, mouse or touch event (window coordinates are mapped to the output
    // size of Renderer::current()). False when the event is not input.
    bool HandleSdlEvent(const SDL_Event& e);

    static bool GetKeyDown(KeyCode k);
    static bool GetKey(KeyCode k);
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);           // pressed in this frame
    static bool GetMouseButtonUp(int button);             // released in this frame
    static KeyCode KeyFromName(const std::string& name);  // "Q", "a", "Escape"...
    static KeyCode KeyFromSdl(int sdlKeycode);
    // Key presses and pointer downs (scripted ones too) applied so far: what moves only to catch
    // the eye can rest until this changes.
    static uint64_t presses() { return Get().presses_; }

    // The one listener (null: none), told of pointer events from the next input phase on.
    void SetPointerListener(PointerListener* listener) { listener_ = listener; }

    void OnInput() override;
    void OnWorldReset() override;

  private:
    struct Event {
        enum class Kind { Key, KeyDown, KeyUp, Down, Up, Move, Action } kind;
        KeyCode key = KeyCode::None;
        Vector3 pos;
        std::function<void()> action;
    };
    void ApplyKey(KeyCode k, bool down);

    std::vector<Event> queue_;
    uint64_t presses_ = 0;
    std::vector<KeyCode> keysDown_;  // went down this frame
    std::vector<KeyCode> keysHeld_;
    std::vector<KeyCode> keysReleaseAtFrameEnd_;
    Vector3 mouse_;
    bool mouseHeld_ = false, mouseDownThisFrame_ = false, mouseUpThisFrame_ = false;
    bool mouseReleaseAfterFrame_ = false;
    PointerListener* listener_ = nullptr;
};

}  // namespace engine
