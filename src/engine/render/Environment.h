#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Scene;

// The scene's sky and indirect light: a gradient from the horizon to the zenith (and a ground
// colour below the horizon), an ambient term, and distance fog that fades into the horizon.
class Environment : public Component {
public:
    Color skyColor{0.23f, 0.47f, 0.82f, 1.0f};
    Color horizonColor{0.78f, 0.86f, 0.93f, 1.0f};
    Color groundColor{0.36f, 0.38f, 0.36f, 1.0f};
    Color ambientColor{0.55f, 0.62f, 0.72f, 1.0f};
    float ambientIntensity = 0.45f;
    float fogStart = 120.0f;  // world units from the camera
    float fogEnd = 600.0f;

    static Environment* FindMain(const Scene& scene);
};

}  // namespace Engine
