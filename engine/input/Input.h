#pragma once
// Keyboard and pointer state for the frame, fed by the app (SDL events) or by scripts.
// Pointer positions are screen pixels (origin top left of the output).
//
// Queued events are applied in the next frame's input phase, in the order they were queued.
// A pointer down goes to the topmost tap area or button under it (draw order: sorting layer,
// sorting order, hierarchy; a raycast-target graphic above blocks what lies below); the up goes
// to whatever received the down, and a click fires when the up lands on that same receiver.
// Moves of a held pointer can become a drag (engine/ui/DragEvents.h); a button pressed under a
// drag is let go without a click.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"

union SDL_Event;

namespace engine {

class PointerEvents;
class Button;
class Component;
class Graphic;
class GameObject;
struct PointerEventData;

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
    // Scripted input straight at a component, skipping hit tests.
    void QueueDownOn(PointerEvents* target);
    void QueueUpOn(PointerEvents* target);
    void QueueClick(Button* target);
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

    // The topmost receiver under a screen point: a Button or a PointerEvents, or null when
    // nothing takes input there (or a graphic above blocks it).
    static Component* HitTest(Vector3 screen);
    // The object that a drag starting at a screen point would go to (null when none).
    static GameObject* DragTargetAt(Vector3 screen);
    static constexpr float kDragThreshold = 10;     // pixels a held pointer moves before a drag
    static constexpr double kVelocityWindow = 0.1;  // seconds a drag's velocity is measured over
    bool dragging() const { return dragging_; }
    // The component holding the pointer since its down (null when none).
    Component* pressedTarget() const { return pressed_.get(); }

    void OnInput() override;
    void OnWorldReset() override;

  private:
    struct Event {
        enum class Kind { Key, KeyDown, KeyUp, Down, Up, Move, DownOn, UpOn, Click } kind;
        KeyCode key = KeyCode::None;
        Vector3 pos;
        Ref<Component> target;
    };
    void Press(Component* target);
    void Release(Component* target, bool overTarget);
    void ApplyKey(KeyCode k, bool down);
    // Drags: the held pointer's path, the drag's start, its moves and its end.
    void PointerMoved(Vector3 pos);
    enum class DragPhase { Begin, Move, End };
    void SendDrag(DragPhase phase, Vector3 pos);
    void EndDrag(Vector3 pos);
    Vector2 PointerVelocity() const;

    std::vector<Event> queue_;
    std::vector<KeyCode> keysDown_;  // went down this frame
    std::vector<KeyCode> keysHeld_;
    std::vector<KeyCode> keysReleaseAtFrameEnd_;
    Vector3 mouse_;
    bool mouseHeld_ = false, mouseDownThisFrame_ = false, mouseUpThisFrame_ = false;
    bool mouseReleaseAfterFrame_ = false;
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
