#pragma once

#include "engine/core/Scene.h"

namespace Engine {

// The first component of type T, in creation order, that is enabled on an active object: the
// one a scene's view, light or sky is taken from.
template <class T>
T* FirstEnabled(const Scene& scene) {
    for (T* component : scene.FindObjectsOfType<T>())
        if (component->IsActiveAndEnabled()) return component;
    return nullptr;
}

}  // namespace Engine
