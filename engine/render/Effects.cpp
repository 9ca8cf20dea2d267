/*
 * Runs three per-frame effects whose results are left for others to read: trail points, particles,
 * and keyframed changes written straight into the object's transform and graphics. Trails and
 * particles are plain lists that grow at the back and are pruned in Update. The animator needs a
 * state added before it can be played; Play then resets the clock, and each Update advances it,
 * poses the object and only afterwards sends the events it passed. Poses build on rest values
 * captured once, so they don't accumulate from frame to frame.
 */
#include "engine/render/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kMinVertexDistance = 0.05f;  // world units between trail points
// Frame times add up in floats: a key at 0.25 s must land on frame 15 at 60 frames a second.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

// ---- trail -----------------------------------------------------------------------------------

void TrailRenderer::Clear() {
    points_.clear();
}

// Expiry runs before the emitting check, so a trail that has stopped emitting still fades out.
void TrailRenderer::Update() {
    const double now = Time::time;
    // Points are appended in order of birth, so everything before the first young enough point has
    // expired and goes as one block.
    auto old =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born <= time; });
    points_.erase(points_.begin(), old);
    if (!emitting) return;
    Vector3 here = transform()->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= kMinVertexDistance)
        points_.push_back({here, now});
}

// ---- particles -------------------------------------------------------------------------------

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Adds a burst to whatever is still in flight; call Clear first for a fresh start. Directions
// cover the full circle in the XY plane, and lives vary from 70 to 100 percent of lifetime.
void ParticleSystem::Play() {
    Vector3 origin = transform()->position();
    for (int i = 0; i < burstCount; ++i) {
        float angle = Random::Range(0.f, 2 * kPi);
        float speed = startSpeed * Random::Range(0.5f, 1.f);
        float life = lifetime * Random::Range(0.7f, 1.f);
        particles_.push_back(
            {origin, Vector3(std::cos(angle) * speed, std::sin(angle) * speed, 0), 0.f, life});
    }
}

// A burst has no ongoing emission to stop; the particles in flight finish their lives.
void ParticleSystem::Stop() {}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this frame's gravity already counts in this frame's
        // move.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
}

// ---- animator --------------------------------------------------------------------------------

void Animator::AddState(const std::string& name, AnimationClip clip) {
    // Apply and ClipLength rely on keys being in time order; events may stay unsorted because they
    // are scanned in full.
    std::sort(clip.keys.begin(), clip.keys.end(),
              [](const auto& a, const auto& b) { return a.time < b.time; });
    for (auto& [n, c] : states_)
        if (n == name) {
            // Assigning in place keeps the clip's address. Replacing the playing state doesn't
            // reset its clock.
            c = std::move(clip);
            if (current_ == name) clip_ = &c;
            return;
        }
    // Growing the list may move the clips: keep the current one pointing at its state.
    std::string playing = current_;
    states_.emplace_back(name, std::move(clip));
    clip_ = nullptr;
    for (auto& [n, c] : states_)
        if (n == playing && !playing.empty()) clip_ = &c;
}

void Animator::Play(const std::string& state) {
    const AnimationClip* found = nullptr;
    for (auto& [n, c] : states_)
        if (n == state) found = &c;
    if (!found) {
        Log::Warning("Animator on '" + gameObject()->name + "': no state named '" + state + "'");
        return;
    }
    Transform* t = transform();
    // Captured on the first Play only. Taking it again in mid-clip would make a half-scaled pose
    // the new rest, and scales would compound.
    if (!haveRest_) {
        restScale_ = t->localScale;
        restRotation_ = t->localRotationZ;
        restOffset_ = t->localPosition;
        haveRest_ = true;
    }
    current_ = state;
    clip_ = found;
    t_ = 0;
    // Events at time 0 wait for the next Update; Play itself sends none.
    eventsFrom_ = -1;
    finished_ = false;
    ++plays_;
    Apply(0);
}

float Animator::ClipLength(const AnimationClip& clip) {
    float len = clip.keys.empty() ? 0 : clip.keys.back().time;
    for (auto& e : clip.events) len = std::max(len, e.time);
    return len;
}

// Times outside the keys hold the first or last key. Scale multiplies the rest value, rotation and
// offset add to it, and alpha replaces the current one.
void Animator::Apply(float time) {
    if (!clip_ || clip_->keys.empty()) return;
    const auto& keys = clip_->keys;
    AnimationClip::Key k;
    if (time <= keys.front().time) {
        k = keys.front();
    } else if (time >= keys.back().time) {
        k = keys.back();
    } else {
        size_t i = 1;
        while (i < keys.size() && keys[i].time < time) ++i;
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        float span = b.time - a.time;
        // With keys at 0 and 0.5 s scaling from 1 to 2, time 0.125 gives f = 0.25 and scale 1.25.
        float f = span > 0 ? (time - a.time) / span : 1;
        k.scale = Vector3::LerpUnclamped(a.scale, b.scale, f);
        k.rotationZ = a.rotationZ + (b.rotationZ - a.rotationZ) * f;
        k.alpha = a.alpha + (b.alpha - a.alpha) * f;
        k.offset = Vector3::LerpUnclamped(a.offset, b.offset, f);
    }
    Transform* t = transform();
    if (animateScale) t->localScale = Vector3::Scale(restScale_, k.scale);
    if (animateRotation) t->localRotationZ = restRotation_ + k.rotationZ;
    if (animateOffset) t->localPosition = restOffset_ + k.offset;
    if (animateAlpha) {
        for (Graphic* g : gameObject()->GetComponents<Graphic>()) g->color.a = k.alpha;
        for (SpriteRenderer* s : gameObject()->GetComponents<SpriteRenderer>()) s->color.a = k.alpha;
    }
}

void Animator::Update() {
    if (!clip_ || finished_) return;
    const float len = ClipLength(*clip_);
    const float prev = t_;
    t_ += Time::deltaTime * speed;
    // Events fire once each when the clock passes their time; a looping clip fires them every lap.
    std::vector<std::string> fire;
    auto collect = [&](float from, float to) {
        // The window excludes from and includes to, both shifted by the slack. An event at 0.25
        // fires when the clock reads 0.24995, and the next window, starting there, skips it.
        for (auto& e : clip_->events)
            if (e.time > from + kTimeSlack && e.time <= to + kTimeSlack) fire.push_back(e.method);
    };
    // A looping clip with almost no length takes the other branch and finishes, since subtracting
    // a zero len would never end the loop below.
    if (clip_->loop && len > kTimeSlack) {
        float from = eventsFrom_ < 0 ? -1.f : prev;
        float to = t_;
        // One long frame may cover several laps. With len 1, going from 0.9 to 2.3 collects (0.9,
        // 1], then a whole lap, then up to 0.3, where the clock stays.
        while (to >= len - kTimeSlack) {
            collect(from, len);
            from = -1.f;  // the next lap starts with time 0 included
            to = std::max(0.f, to - len);
        }
        collect(from, to);
        t_ = to;
    } else {
        collect(eventsFrom_ < 0 ? -1.f : prev, t_);
        if (t_ >= len - kTimeSlack) {
            t_ = len;
            finished_ = true;
        }
    }
    eventsFrom_ = t_;
    Apply(t_);
    // Handlers may call Play or destroy this component, so names were copied into fire beforehand,
    // and self is tested before plays_ is read.
    const int plays = plays_;
    Ref<Component> self(this);
    for (auto& m : fire) {
        if (!SendMessage(gameObject(), m))
            Log::Warning("Animator on '" + gameObject()->name + "': event '" + m + "' has no receiver");
        if (!self || plays_ != plays) break;  // an event started a state (or this one again)
    }
}

}  // namespace engine
