#pragma once
// Small world-space effects: a trail behind a moving object, particle bursts, and a simple
// animator that plays named states made of keyframes.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

class TrailRenderer : public Component {
  public:
    bool emitting = true;
    float time = 0.25f;       // seconds a point lives
    float startWidth = 0.6f;  // world units
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color::clear();
    int sortingOrder = 0;
    void Clear();
    void Update() override;

    struct Point {
        Vector3 position;
        double born;
    };
    const std::vector<Point>& points() const { return points_; }

  private:
    std::vector<Point> points_;
};

class ParticleSystem : public Component {
  public:
    int burstCount = 12;
    float lifetime = 0.5f;
    float startSpeed = 4;     // world units per second
    float startSize = 0.25f;  // world units
    float gravity = 0;
    Color startColor = Color::white();
    SpriteRef texture;  // the particles' "material": null draws soft squares
    int sortingOrder = 10;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Clear();
    bool isPlaying() const { return !particles_.empty(); }
    void Awake() override;
    void Update() override;

    struct Particle {
        Vector3 position, velocity;
        float age, life;
    };
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    std::vector<Particle> particles_;
};

// Keyframed state on the object's own transform and graphics, relative to its rest values.
struct AnimationClip {
    struct Key {
        float time;
        Vector3 scale = Vector3::one();
        float rotationZ = 0;
        float alpha = 1;
        Vector3 offset;
    };
    std::vector<Key> keys;
    bool loop = false;
    struct Event {
        float time;
        std::string method;  // sent to the object's components by name
    };
    std::vector<Event> events;
};

class Animator : public Component {
  public:
    bool animateScale = true, animateRotation = true, animateAlpha = false, animateOffset = false;
    float speed = 1;
    void AddState(const std::string& name, AnimationClip clip);
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return t_; }
    bool isPlaying() const { return clip_ && !finished_; }
    bool HasState(const std::string& name) const {
        for (auto& s : states_)
            if (s.first == name) return true;
        return false;
    }
    void Update() override;
    // A clip's length: its last key or event.
    static float ClipLength(const AnimationClip& clip);

  private:
    void Apply(float time);
    std::vector<std::pair<std::string, AnimationClip>> states_;
    std::string current_;
    const AnimationClip* clip_ = nullptr;
    float t_ = 0;
    Vector3 restScale_, restOffset_;
    float restRotation_ = 0;
    bool haveRest_ = false;
    bool finished_ = false;
    float eventsFrom_ = -1;  // < 0: events at time 0 still to fire
    int plays_ = 0;
};

}  // namespace engine
