#pragma once
// The one live instance of a component type, reached as T::instance (class T : public
// Component, public Singleton<T>). The first to wake wins: a copy that wakes while it lives
// (brought in again by a scene load) stands aside as the type asks.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

// What a copy that wakes second does.
enum class SingletonCopy {
    Destroy,           // its object goes at the end of the frame
    SwitchOffDestroy,  // its object is switched off at once (nothing else on it wakes), then goes
    Stay,              // it stays but is not the instance
};

template <class T>
class Singleton {
  public:
    static inline Ref<T> instance;

  protected:
    // First thing in Awake. True when this component is the instance now; false when another one
    // is (this copy has been dealt with as `copy` says and Awake should return).
    bool ClaimInstance(SingletonCopy copy = SingletonCopy::Destroy) {
        T* self = static_cast<T*>(this);
        if (instance && instance.get() != self) {
            if (copy == SingletonCopy::SwitchOffDestroy) self->gameObject()->SetActive(false);
            if (copy != SingletonCopy::Stay) engine::Destroy(self->gameObject());
            return false;
        }
        instance = self;
        return true;
    }
    bool IsInstance() const { return instance.get() == static_cast<const T*>(this); }
    // In OnDestroy: the instance is empty from its destruction on, not only once it is gone.
    void ReleaseInstance() {
        if (IsInstance()) instance = nullptr;
    }
};

}  // namespace engine
