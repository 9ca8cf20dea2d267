/*
 * Supplies the behaviour components share: enable switching, methods callable by name, and type
 * names. Coroutines, delayed calls and destruction are handed to the World, with the component
 * passed along as owner, so no timers are kept here. Named methods sit in methods_, filled by
 * RegisterMethod and searched by CallMethod, which SendMessage uses on a whole object.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The new flag is kept even when no callback may run: an inactive object, or a component not
    // yet awoken or already dead, stops here.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_ || dead_) return;
    if (value && !onEnableCalled_) {
        // Set before the call, so a SetEnabled(false) made inside OnEnable finds it true and still
        // runs OnDisable.
        onEnableCalled_ = true;
        OnEnable();
    } else if (!value && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !dead_;
}

Coroutine Component::StartCoroutine(IEnumerator routine) {
    return World::Get().StartCoroutine(*this, std::move(routine));
}
void Component::StopCoroutine(Coroutine& handle) {
    World::Get().StopCoroutine(handle);
    // Emptied so that the caller's handle tests false afterwards.
    handle = Coroutine();
}
void Component::StopAllCoroutines() {
    World::Get().StopCoroutinesOf(*this);
}

void Component::InvokeAfter(double seconds, std::function<void()> call) {
    // The -1 stands where InvokeEvery passes its interval, and marks a call that doesn't repeat.
    World::Get().Invoke(*this, std::move(call), seconds, -1);
}
void Component::InvokeEvery(double first, double every, std::function<void()> call) {
    World::Get().Invoke(*this, std::move(call), first, every);
}
void Component::Invoke(const std::string& method, double seconds) {
    World::Get().Invoke(*this, method, seconds, -1);
}
void Component::InvokeRepeating(const std::string& method, double first, double every) {
    World::Get().Invoke(*this, method, first, every);
}
void Component::CancelInvoke() {
    World::Get().CancelInvoke(*this, nullptr);
}
void Component::CancelInvoke(const std::string& method) {
    World::Get().CancelInvoke(*this, &method);
}
bool Component::IsInvoking(const std::string& method) const {
    return World::Get().IsInvoking(*this, method);
}

void Component::RegisterMethod(const std::string& name, std::function<void()> fn) {
    RegisterMethod(name, Method([fn = std::move(fn)](GameObject*) { fn(); }));
}

void Component::RegisterMethod(const std::string& name, Method fn) {
    // Registering a name again replaces its function in place, so a name occurs once and
    // CallMethod can stop at the first match.
    for (auto& [n, f] : methods_)
        if (n == name) {
            f = std::move(fn);
            return;
        }
    methods_.emplace_back(name, std::move(fn));
}

bool Component::HasMethod(const std::string& name) const {
    for (auto& [n, f] : methods_)
        if (n == name) return true;
    return false;
}

bool Component::CallMethod(const std::string& name, GameObject* arg) {
    for (auto& [n, f] : methods_)
        if (n == name) {
            Method copy = f;  // the call may register more methods
            copy(arg);
            return true;
        }
    return false;
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                             std::free);
    // Falls back to the raw name when demangling fails. For engine::Door, rfind gives 6 and
    // substr(8) leaves Door.
    std::string full = status == 0 && d ? d.get() : mangled;
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

bool SendMessage(GameObject* target, const std::string& method, GameObject* arg) {
    if (!target) return false;
    bool any = false;
    // Copy: a receiver may add components.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components()) receivers.emplace_back(c.get());
    // A Ref reads as empty once its component is freed, so one that went during an earlier
    // receiver's call is skipped.
    for (auto& r : receivers)
        if (r && r->CallMethod(method, arg)) any = true;
    return any;
}

void Destroy(GameObject* obj, double delay) {
    World::Get().Destroy(obj, delay);
}
void Destroy(Component* c) {
    World::Get().Destroy(c);
}
void DontDestroyOnLoad(GameObject* obj) {
    World::Get().DontDestroyOnLoad(obj);
}

}  // namespace engine
