#pragma once
// Base of everything that lives in a scene, and Ref<T>: a reference that reads as empty once
// its target has been destroyed (at the end of the frame of its Destroy call).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    int64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<const char>& Life() const { return life_; }

  protected:
    // A Transform shares its GameObject's life.
    explicit Object(std::shared_ptr<const char> sharedLife);

  private:
    std::shared_ptr<const char> life_;
    int64_t id_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if (p) life_ = p->Life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return life_.expired() ? nullptr : p_; }
    // Reaching through an empty or expired ref throws rather than touching freed memory; a
    // component's call that does so ends with a logged error (World::CallSafely).
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    T* Checked() const {
        T* p = get();
        if (!p) throw std::logic_error("Ref: the object is gone (an empty or expired ref was dereferenced)");
        return p;
    }

    T* p_ = nullptr;
    std::weak_ptr<const char> life_;
};

}  // namespace engine
