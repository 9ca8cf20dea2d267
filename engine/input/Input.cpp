#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragEvents.h"

namespace engine {
namespace {

bool Has(const std::vector<KeyCode>& v, KeyCode k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}
void Remove(std::vector<KeyCode>& v, KeyCode k) {
    v.erase(std::remove(v.begin(), v.end(), k), v.end());
}

// One thing a ray can hit, in draw order.
struct Entry {
    enum class Kind { Graphic, Handler } kind;
    Component* comp;
    // The area: a collider, or a transform's rectangle.
    const BoxCollider2D* box = nullptr;
    const Transform* rect = nullptr;
    draworder::ClipRect clip;  // a masked object takes no input outside its mask
    bool Contains(Vector3 world) const {
        if (!clip.Contains(world)) return false;
        if (box) return draworder::BoxContains(*box, world);
        if (rect) return draworder::RectContains(*rect, world);
        return false;
    }
};

BoxCollider2D* Box(const GameObject& o) {
    return o.GetComponent<BoxCollider2D>();
}

// A world sprite's rectangle as a hit area needs its own transform math; sprites outside canvases
// take input only through colliders, which is how world objects are tapped.
void AddObject(GameObject* o, bool inCanvas, std::vector<Entry>& out, draworder::ClipRect clip = {}) {
    if (inCanvas)
        for (Graphic* g : o->GetComponents<Graphic>())
            if (g->enabled() && g->raycastTarget)
                out.push_back({Entry::Kind::Graphic, g, nullptr, &o->transform(), clip});
    for (PointerEvents* p : o->GetComponents<PointerEvents>()) {
        if (!p->IsAcceptingInput()) continue;
        if (BoxCollider2D* b = Box(*o))
            out.push_back({Entry::Kind::Handler, p, b, nullptr, clip});
        else if (inCanvas)
            out.push_back({Entry::Kind::Handler, p, nullptr, &o->transform(), clip});
    }
    for (Button* b : o->GetComponents<Button>()) {
        if (!b->isActiveAndEnabled()) continue;
        const Transform* area = &o->transform();
        if (Graphic::IsAlive(b->targetGraphic) && b->targetGraphic->gameObject())
            area = b->targetGraphic->transform();
        if (inCanvas)
            out.push_back({Entry::Kind::Handler, b, nullptr, area, clip});
        else if (BoxCollider2D* box = Box(*o))
            out.push_back({Entry::Kind::Handler, b, box, nullptr, clip});
    }
}

// A graphic hit passes the event up to the nearest button, or tap area without a collider of its
// own (a tap area with a collider takes only points inside it).
Component* Bubble(GameObject* from) {
    for (Transform* t = &from->transform(); t; t = t->parent()) {
        GameObject* o = t->gameObject();
        for (auto& cp : o->components()) {
            if (auto* b = dynamic_cast<Button*>(cp.get()); b && b->isActiveAndEnabled()) return b;
            if (auto* p = dynamic_cast<PointerEvents*>(cp.get()); p && p->IsAcceptingInput() && !Box(*o))
                return p;
        }
    }
    return nullptr;
}

void RunCallback(const std::function<void()>& fn) {
    if (!fn) return;
    auto copy = fn;  // the callback may destroy its owner
    copy();
}

}  // namespace

Input& Input::Get() {
    static auto* in = new Input();
    return *in;
}

// ---- feeding ---------------------------------------------------------------------------------

void Input::QueueKey(KeyCode k) {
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
void Input::QueueDownOn(PointerEvents* target) {
    queue_.push_back({Event::Kind::DownOn, KeyCode::None, {}, Ref<Component>(target)});
}
void Input::QueueUpOn(PointerEvents* target) {
    queue_.push_back({Event::Kind::UpOn, KeyCode::None, {}, Ref<Component>(target)});
}
void Input::QueueClick(Button* target) {
    queue_.push_back({Event::Kind::Click, KeyCode::None, {}, Ref<Component>(target)});
}

bool Input::HandleSdlEvent(const SDL_Event& e) {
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
            if (!e.key.repeat) QueueKeyDown(KeyFromSdl(e.key.keysym.sym));
            return true;
        case SDL_KEYUP:
            QueueKeyUp(KeyFromSdl(e.key.keysym.sym));
            return true;
        case SDL_MOUSEBUTTONDOWN:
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
    return k != KeyCode::None && Has(Get().keysDown_, k);
}
bool Input::GetKey(KeyCode k) {
    return k != KeyCode::None && Has(Get().keysHeld_, k);
}
Vector3 Input::mousePosition() {
    return Get().mouse_;
}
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
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1])) &&
        (n.size() == 2 || std::isdigit(static_cast<unsigned char>(n[2])))) {
        const int f = std::stoi(n.substr(1));
        return f >= 1 && f <= 12 ? Offset(KeyCode::F1, f - 1) : KeyCode::None;
    }
    if (n.size() == 7 && n.compare(0, 6, "keypad") == 0 && n[6] >= '0' && n[6] <= '9')
        return Offset(KeyCode::Keypad0, n[6] - '0');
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

namespace {
// The topmost entry under a screen point, in draw order; false when nothing is there.
bool TopEntry(Vector3 screen, Entry& top) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector3 world = cam->ScreenToWorldPoint(screen);
    std::vector<Entry> entries;
    for (const draworder::Slot& s : draworder::CollectSlots()) {
        switch (s.kind) {
            case draworder::Slot::Kind::Canvas:
                draworder::WalkCanvas(*static_cast<Canvas*>(s.comp), [&](const draworder::CanvasVisit& v) {
                    if (v.blocksRaycasts) AddObject(v.obj, true, entries, v.clip);
                });
                break;
            case draworder::Slot::Kind::Sprite:
            case draworder::Slot::Kind::Loose: {
                float alpha;
                bool blocks, interactable;
                draworder::GroupState(&s.obj->transform(), alpha, blocks, interactable);
                if (blocks) AddObject(s.obj, false, entries);
                break;
            }
            default:
                break;
        }
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->Contains(world)) continue;
        top = *it;
        return true;
    }
    return false;
}

bool TakesDrags(const GameObject& o) {
    for (auto& cp : o.components())
        if (cp->enabled() && dynamic_cast<IDragHandler*>(cp.get())) return true;
    return false;
}
}  // namespace

Component* Input::HitTest(Vector3 screen) {
    Entry top{};
    if (!TopEntry(screen, top)) return nullptr;
    if (top.kind == Entry::Kind::Handler) return top.comp;
    return Bubble(top.comp->gameObject());  // null: the graphic blocks
}

GameObject* Input::DragTargetAt(Vector3 screen) {
    Entry top{};
    if (!TopEntry(screen, top)) return nullptr;
    for (Transform* t = top.comp->transform(); t; t = t->parent())
        if (TakesDrags(*t->gameObject())) return t->gameObject();
    return nullptr;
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

void Input::Press(Component* target) {
    pressed_ = target;
    scaledPress_ = false;
    if (auto* b = dynamic_cast<Button*>(target)) {
        scaledPress_ = b->Hold();
    } else if (auto* p = dynamic_cast<PointerEvents*>(target)) {
        RunCallback(p->onPointerDown);
    }
}

void Input::Release(Component* target, bool overTarget) {
    Ref<Component> keep(target);
    bool scaled = scaledPress_;
    pressed_ = nullptr;
    scaledPress_ = false;
    if (!keep) return;
    if (auto* b = dynamic_cast<Button*>(target)) {
        if (scaled) b->LetGo();
        if (overTarget) b->Click();
    } else if (auto* p = dynamic_cast<PointerEvents*>(target)) {
        RunCallback(p->onPointerUp);
        if (overTarget && keep) RunCallback(p->onPointerClick);
    }
}

// ---- drags ----------------------------------------------------------------------------------

Vector2 Input::PointerVelocity() const {
    if (samples_.size() < 2) return {};
    const Sample& last = samples_.back();
    // Frame times are sums of float steps: a sample a window back must count as one.
    const double from = last.t - kVelocityWindow + 1e-6;
    // The pointer stays where its last event put it: its place at `from` is the last sample not
    // after it; a drag younger than the window is measured from its press.
    const Sample* base = &samples_.front();
    for (const Sample& s : samples_) {
        if (s.t > from) break;
        base = &s;
    }
    double dt = base->t <= from ? std::max(kVelocityWindow, last.t - base->t - 1e-6) : last.t - base->t;
    if (dt <= 0) return {};
    Vector3 d = last.pos - base->pos;
    return {static_cast<float>(d.x / dt), static_cast<float>(d.y / dt)};
}

void Input::SendDrag(DragPhase phase, Vector3 pos) {
    GameObject* target = dragTarget_.get();
    if (!target) return;
    PointerEventData e;
    e.position = pos;
    e.pressPosition = pressPos_;
    e.delta = pos - lastDragPos_;
    e.velocity = PointerVelocity();
    lastDragPos_ = pos;
    // Handlers may destroy or disable each other: each is checked before its call.
    std::vector<Ref<Component>> receivers;
    for (auto& cp : target->components())
        if (dynamic_cast<IDragHandler*>(cp.get())) receivers.emplace_back(cp.get());
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c || (phase != DragPhase::End && !c->isActiveAndEnabled())) continue;
        auto* h = dynamic_cast<IDragHandler*>(c);
        switch (phase) {
            case DragPhase::Begin:
                h->OnBeginDrag(e);
                break;
            case DragPhase::Move:
                h->OnDrag(e);
                break;
            case DragPhase::End:
                h->OnEndDrag(e);
                break;
        }
    }
}

void Input::PointerMoved(Vector3 pos) {
    if (!mouseHeld_ || !dragTarget_) return;
    const double now = Time::unscaledTime;
    samples_.push_back({now, pos});
    // Keep one sample at or before the window's start, and everything after it.
    while (samples_.size() > 2 && samples_[1].t <= now - kVelocityWindow) samples_.erase(samples_.begin());
    if (!dragging_) {
        if ((pos - pressPos_).magnitude() < kDragThreshold) return;
        dragging_ = true;
        // The press under a drag is let go without a click.
        if (auto* b = dynamic_cast<Button*>(pressed_.get())) {
            if (scaledPress_) b->LetGo();
            pressed_ = nullptr;
            scaledPress_ = false;
        }
        lastDragPos_ = pressPos_;
        SendDrag(DragPhase::Begin, pressPos_);
    }
    SendDrag(DragPhase::Move, pos);
}

void Input::EndDrag(Vector3 pos) {
    // The release is a sample too: a pointer held still before it carries no velocity.
    samples_.push_back({Time::unscaledTime, pos});
    if (dragging_) SendDrag(DragPhase::End, pos);
    dragging_ = false;
    dragTarget_ = nullptr;
    samples_.clear();
}

void Input::OnInput() {
    keysDown_.clear();
    for (KeyCode k : keysReleaseAtFrameEnd_) Remove(keysHeld_, k);
    keysReleaseAtFrameEnd_.clear();
    mouseDownThisFrame_ = mouseUpThisFrame_ = false;
    if (mouseReleaseAfterFrame_) {
        mouseHeld_ = false;
        mouseReleaseAfterFrame_ = false;
    }
    // Callbacks may queue more input: that waits for the next frame.
    std::vector<Event> events;
    events.swap(queue_);
    for (Event& e : events) {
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
                mouse_ = e.pos;
                PointerMoved(e.pos);
                break;
            case Event::Kind::Down: {
                if (dragTarget_) EndDrag(mouse_);  // a second down without an up
                mouse_ = e.pos;
                mouseHeld_ = true;
                mouseDownThisFrame_ = true;
                mouseReleaseAfterFrame_ = false;
                if (pressed_) Release(pressed_.get(), false);  // a second down without an up
                if (Component* hit = HitTest(e.pos)) Press(hit);
                pressPos_ = e.pos;
                dragTarget_ = DragTargetAt(e.pos);
                if (dragTarget_) samples_ = {{Time::unscaledTime, e.pos}};
                break;
            }
            case Event::Kind::Up: {
                if (dragTarget_) {
                    if (e.pos != mouse_) PointerMoved(e.pos);
                    EndDrag(e.pos);
                }
                mouse_ = e.pos;
                mouseUpThisFrame_ = true;
                // Held through a frame that saw both the down and the up, so pollers see the press.
                if (mouseDownThisFrame_)
                    mouseReleaseAfterFrame_ = true;
                else
                    mouseHeld_ = false;
                if (Component* target = pressed_.get()) Release(target, HitTest(e.pos) == target);
                break;
            }
            case Event::Kind::DownOn: {
                auto* p = dynamic_cast<PointerEvents*>(e.target.get());
                if (!p || !p->IsAcceptingInput()) break;
                if (pressed_) Release(pressed_.get(), false);
                Press(p);
                break;
            }
            case Event::Kind::UpOn: {
                auto* p = dynamic_cast<PointerEvents*>(e.target.get());
                if (!p) break;
                if (pressed_.get() == p)
                    Release(p, true);
                else
                    RunCallback(p->onPointerUp);
                break;
            }
            case Event::Kind::Click:
                if (auto* b = dynamic_cast<Button*>(e.target.get())) b->Click();
                break;
        }
    }
}

void Input::OnWorldReset() {
    queue_.clear();
    keysDown_.clear();
    keysHeld_.clear();
    keysReleaseAtFrameEnd_.clear();
    mouse_ = {};
    mouseHeld_ = mouseDownThisFrame_ = mouseUpThisFrame_ = mouseReleaseAfterFrame_ = false;
    pressed_ = nullptr;
    scaledPress_ = false;
    dragTarget_ = nullptr;
    dragging_ = false;
    samples_.clear();
}

}  // namespace engine
