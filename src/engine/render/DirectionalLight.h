#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Scene;

// The sun of a scene: parallel light along its object's forward, optionally casting shadows.
// A scene uses its first enabled light.
class DirectionalLight : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0 no darkening … 1 no direct light in shadow

    static DirectionalLight* FindMain(const Scene& scene);
};

}  // namespace Engine
