#pragma once
// Base of every scene component. Lifecycle, as component engines run it:
// Awake and OnEnable at creation (or first activation), Start before the first Update,
// Update every frame, FixedUpdate every fixed step, OnDisable, OnDestroy.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Collider2D;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return gameObject_ ? &gameObject_->transform() : nullptr; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnBecameInvisible() {}
    virtual void OnBecameVisible() {}
    // Whether the frame loop needs to call Update/FixedUpdate at all (a cheap filter).
    virtual bool WantsUpdate() const { return true; }
    // Whether it answers the pointer (a button, a tap area): the renderer's draw order counts it as
    // something drawn that takes taps, without knowing the classes.
    virtual bool TakesPointer() const { return false; }

    // Stepped tasks. The first step runs at once.
    Coroutine StartCoroutine(IEnumerator routine);
    void StopCoroutine(Coroutine& handle);
    void StopAllCoroutines();

    // Delayed calls of a function: the delay a component keeps for itself. They run in the same
    // queue and go with the component as the named ones do; CancelInvoke() cancels them too.
    void InvokeAfter(double seconds, std::function<void()> call);
    void InvokeEvery(double first, double every, std::function<void()> call);
    // Delayed calls by registered method name (where the name itself is part of the contract).
    void Invoke(const std::string& method, double seconds);
    void InvokeRepeating(const std::string& method, double first, double every);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

    // Methods callable by name (delayed calls, tween completions, messages).
    using Method = std::function<void(GameObject*)>;
    void RegisterMethod(const std::string& name, std::function<void()> fn);
    void RegisterMethod(const std::string& name, Method fn);
    // Calls the method if this component has it; false when it has none.
    bool CallMethod(const std::string& name, GameObject* arg = nullptr);
    bool HasMethod(const std::string& name) const;
    // The class name shown in log lines.
    virtual std::string TypeName() const;

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;
    bool dead_ = false;
    bool destroyQueued_ = false;
    bool hearsTriggers_ = false;  // set by AddComponent from the class's own callbacks
    int coroutineCount_ = 0;
    std::vector<std::pair<std::string, Method>> methods_;
};

// Sends a named message to every component of the object that has the method.
bool SendMessage(GameObject* target, const std::string& method, GameObject* arg = nullptr);

// Object lifetime helpers, available to every piece of code as in the engines games are written on.
void Destroy(GameObject* obj, double delay = 0);
void Destroy(Component* c);
void DontDestroyOnLoad(GameObject* obj);

// Registers a member function under its own name: ENGINE_METHOD(dsadasd11);
#define ENGINE_METHOD(fn) RegisterMethod(#fn, std::function<void()>([this] { this->fn(); }))

}  // namespace engine
