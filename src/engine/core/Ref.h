#pragma once

#include <memory>

namespace Engine {

// Shared by an object or component with every Ref to it; expires when the object is freed.
using Lifetime = std::shared_ptr<const bool>;

// A reference that reads as null once its object or component has been destroyed, for holders
// that may outlive their target (bound methods, handlers kept across scene loads).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target(target) {
        if (target) alive = target->GetLifetime();
    }

    T* Get() const { return alive.expired() ? nullptr : target; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* target = nullptr;
    std::weak_ptr<const bool> alive;
};

}  // namespace Engine
