/*
 * Turns queued key, pointer and action events into state that game code can poll. The Queue calls,
 * and HandleSdlEvent through them, only append to queue_. OnInput then ends the previous frame's
 * one-frame states, takes the whole queue and applies it in order, updating Input's own state
 * before it tells the listener. The static readers look at that state alone, so an event queued
 * now shows in them only after the next OnInput.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

bool Has(const std::vector<KeyCode>& v, KeyCode k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}
// Leaves the list as it is when k is absent, so a key up without a matching key down changes
// nothing.
void Remove(std::vector<KeyCode>& v, KeyCode k) {
    v.erase(std::remove(v.begin(), v.end(), k), v.end());
}

}  // namespace

Input& Input::Get() {
    // Never deleted, so the instance can still be reached while other static objects are
    // destroyed.
    static auto* in = new Input();
    return *in;
}

// ---- feeding ---------------------------------------------------------------------------------

void Input::QueueKey(KeyCode k) {
    // The braces here and in the calls below fill Event in its declaration order (kind, key, pos,
    // action), so reordering its members means changing each of them.
    queue_.push_back({Event::Kind::Key, k, {}, {}});
}
void Input::QueueKeyDown(KeyCode k) {
    queue_.push_back({Event::Kind::KeyDown, k, {}, {}});
}
void Input::QueueKeyUp(KeyCode k) {
    queue_.push_back({Event::Kind::KeyUp, k, {}, {}});
}
void Input::QueuePointerDown(Vector3 screen) {
    queue_.push_back({Event::Kind::Down, KeyCode::None, screen, {}});
}
void Input::QueuePointerUp(Vector3 screen) {
    queue_.push_back({Event::Kind::Up, KeyCode::None, screen, {}});
}
void Input::QueuePointerMove(Vector3 screen) {
    queue_.push_back({Event::Kind::Move, KeyCode::None, screen, {}});
}
void Input::QueueAction(std::function<void()> action) {
    queue_.push_back({Event::Kind::Action, KeyCode::None, {}, std::move(action)});
}

bool Input::HandleSdlEvent(const SDL_Event& e) {
    // Scales window coordinates to the renderer's size: with a window 800 wide and an output 1600
    // wide, x = 200 becomes 400. Without a renderer or a window, or with a window size of zero,
    // the point passes through unscaled, which also avoids dividing by zero.
    auto toOutput = [](Uint32 windowId, int x, int y) {
        Vector3 p(static_cast<float>(x), static_cast<float>(y), 0);
        Renderer* r = Renderer::current();
        SDL_Window* w = SDL_GetWindowFromID(windowId);
        int ww = 0, wh = 0;
        if (w) SDL_GetWindowSize(w, &ww, &wh);
        if (r && ww > 0 && wh > 0) {
            p.x = p.x * static_cast<float>(r->width()) / static_cast<float>(ww);
            p.y = p.y * static_cast<float>(r->height()) / static_cast<float>(wh);
        }
        return p;
    };
    switch (e.type) {
        case SDL_KEYDOWN:
            // A repeat is reported as handled but not queued. ApplyKey would ignore it for a held
            // key, yet OnInput counts each KeyDown in presses_, so a key held down would keep
            // raising that count.
            if (!e.key.repeat) QueueKeyDown(KeyFromSdl(e.key.keysym.sym));
            return true;
        case SDL_KEYUP:
            QueueKeyUp(KeyFromSdl(e.key.keysym.sym));
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // Other buttons count as handled input but are dropped, since the state has room for
            // the left button only.
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            QueuePointerDown(toOutput(e.button.windowID, e.button.x, e.button.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            QueuePointerUp(toOutput(e.button.windowID, e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            QueuePointerMove(toOutput(e.motion.windowID, e.motion.x, e.motion.y));
            return true;
        default:
            return false;
    }
}

// ---- reading ---------------------------------------------------------------------------------

bool Input::GetKeyDown(KeyCode k) {
    // None stands for any key that could not be mapped, so it never reads as pressed.
    return k != KeyCode::None && Has(Get().keysDown_, k);
}
bool Input::GetKey(KeyCode k) {
    return k != KeyCode::None && Has(Get().keysHeld_, k);
}
Vector3 Input::mousePosition() {
    return Get().mouse_;
}
// Button 0 is the left button; other numbers read as not pressed.
bool Input::GetMouseButton(int button) {
    return button == 0 && Get().mouseHeld_;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && Get().mouseDownThisFrame_;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Get().mouseUpThisFrame_;
}

namespace {
// Needs the KeyCode entries of a run to stay consecutive and in order: Offset(KeyCode::F1, 4) is
// F5.
KeyCode Offset(KeyCode first, int i) {
    return static_cast<KeyCode>(static_cast<int>(first) + i);
}
}  // namespace

KeyCode Input::KeyFromName(const std::string& name) {
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "a" to "z", "0" to "9", "f1" to "f12", "keypad0" to "keypad9", and the words below.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return Offset(KeyCode::A, n[0] - 'a');
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return Offset(KeyCode::Alpha0, n[0] - '0');
    // The length and digit checks leave std::stoi one or two digits, so it cannot throw. "f12"
    // gives 12 and so F12, while "f0" and "f13" give None. A lone "f" was already taken as the
    // letter above.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1])) &&
        (n.size() == 2 || std::isdigit(static_cast<unsigned char>(n[2])))) {
        const int f = std::stoi(n.substr(1));
        return f >= 1 && f <= 12 ? Offset(KeyCode::F1, f - 1) : KeyCode::None;
    }
    if (n.size() == 7 && n.compare(0, 6, "keypad") == 0 && n[6] >= '0' && n[6] <= '9')
        return Offset(KeyCode::Keypad0, n[6] - '0');
    // Compared with the lower-cased name, so a word added here must be in lower case to match.
    static const std::pair<const char*, KeyCode> kNames[] = {
        {"escape", KeyCode::Escape},    {"esc", KeyCode::Escape},          {"space", KeyCode::Space},
        {"return", KeyCode::Return},    {"enter", KeyCode::Return},        {"back", KeyCode::Back},
        {"tab", KeyCode::Tab},          {"backspace", KeyCode::Backspace}, {"delete", KeyCode::Delete},
        {"up", KeyCode::UpArrow},       {"down", KeyCode::DownArrow},      {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
    };
    for (auto& [s, k] : kNames)
        if (n == s) return k;
    return KeyCode::None;
}

KeyCode Input::KeyFromSdl(int sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return Offset(KeyCode::A, sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return Offset(KeyCode::Alpha0, sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return Offset(KeyCode::F1, sym - SDLK_F1);
    // SDL places keypad 0 after keypad 9, while KeyCode starts its run with Keypad0, so zero needs
    // a test of its own.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return Offset(KeyCode::Keypad1, sym - SDLK_KP_1);
    if (sym == SDLK_KP_0) return KeyCode::Keypad0;
    switch (sym) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_AC_BACK:
            return KeyCode::Back;
        default:
            return KeyCode::None;
    }
}

// ---- the frame's input phase -----------------------------------------------------------------

void Input::ApplyKey(KeyCode k, bool down) {
    if (k == KeyCode::None) return;
    if (down) {
        if (!Has(keysHeld_, k)) {
            keysHeld_.push_back(k);
            if (!Has(keysDown_, k)) keysDown_.push_back(k);
        }
    } else {
        Remove(keysHeld_, k);
    }
}

void Input::OnInput() {
    keysDown_.clear();
    // A key queued with QueueKey reads as held for the whole frame that applied it and is let go
    // here, before the new events, so the same key can go down again in this frame.
    for (KeyCode k : keysReleaseAtFrameEnd_) Remove(keysHeld_, k);
    keysReleaseAtFrameEnd_.clear();
    mouseDownThisFrame_ = mouseUpThisFrame_ = false;
    // Finishes a click whose down and up were both applied in the last frame: that frame polled as
    // held, down and up together, and this one starts with the button released.
    if (mouseReleaseAfterFrame_) {
        mouseHeld_ = false;
        mouseReleaseAfterFrame_ = false;
    }
    // Callbacks may queue more input: that waits for the next frame.
    std::vector<Event> events;
    events.swap(queue_);
    for (Event& e : events) {
        // Releases and moves are not counted. The count rises before the event is applied, so a
        // listener or action that reads presses() sees its own event included.
        if (e.kind == Event::Kind::Key || e.kind == Event::Kind::KeyDown || e.kind == Event::Kind::Down ||
            e.kind == Event::Kind::Action)
            ++presses_;
        switch (e.kind) {
            case Event::Kind::Key:
                ApplyKey(e.key, true);
                keysReleaseAtFrameEnd_.push_back(e.key);
                break;
            case Event::Kind::KeyDown:
                ApplyKey(e.key, true);
                break;
            case Event::Kind::KeyUp:
                ApplyKey(e.key, false);
                break;
            case Event::Kind::Move:
                // Position and flags are set before the listener is called, here and for down and
                // up, so a listener that polls Input sees the event it is being told about.
                mouse_ = e.pos;
                if (listener_) listener_->OnPointerMove(e.pos);
                break;
            case Event::Kind::Down:
                mouse_ = e.pos;
                mouseHeld_ = true;
                mouseDownThisFrame_ = true;
                // Cancels a release put off by an earlier up in this frame. For down, up, down in
                // one frame the button must stay held into the next, as the last press has not
                // ended.
                mouseReleaseAfterFrame_ = false;
                if (listener_) listener_->OnPointerDown(e.pos);
                break;
            case Event::Kind::Up:
                mouse_ = e.pos;
                mouseUpThisFrame_ = true;
                // Held through a frame that saw both the down and the up, so pollers see the press.
                if (mouseDownThisFrame_)
                    mouseReleaseAfterFrame_ = true;
                else
                    mouseHeld_ = false;
                if (listener_) listener_->OnPointerUp(e.pos);
                break;
            case Event::Kind::Action:
                // Calling an empty std::function would throw.
                if (e.action) e.action();
                break;
        }
    }
}

// Drops queued events and actions too, so none made for the old world run in the new one. presses_
// is kept, so code comparing it with an earlier value never sees it go back, and the listener
// stays set.
void Input::OnWorldReset() {
    queue_.clear();
    keysDown_.clear();
    keysHeld_.clear();
    keysReleaseAtFrameEnd_.clear();
    mouse_ = {};
    mouseHeld_ = mouseDownThisFrame_ = mouseUpThisFrame_ = mouseReleaseAfterFrame_ = false;
    if (listener_) listener_->OnInputReset();
}

}  // namespace engine
