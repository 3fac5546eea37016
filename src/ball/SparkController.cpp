#include "ball/SparkController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

#include <stdexcept>

namespace Orbvale {

void SparkController::Register(Engine::ComponentRegistry& registry) {
    registry.Add<SparkController>("SparkController").Field("spark", &SparkController::spark);
}

void SparkController::Awake() {
    if (!spark) spark = GetComponent<Engine::ParticleSystem>();
    if (!spark) throw std::logic_error("the spark object has no ParticleSystem");
}

void SparkController::SetSize(float size) {
    if (spark) spark->startSize.Set(0.5f * size);
}

// A spark without an effect has nothing to show and goes at once.
void SparkController::Update() {
    if (!spark || spark->IsStopped()) GetScene().Destroy(GetGameObject());
}

}  // namespace Orbvale
