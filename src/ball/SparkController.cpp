/*
 * Runs one spark until its removal: Awake finds the effect, Update destroys the object once the
 * effect has stopped, and OnDestroy takes back what CountIn added to the shared count.
 */
#include "ball/SparkController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Orbvale {

void SparkController::Register(Engine::ComponentRegistry& registry) {
    registry.Add<SparkController>("SparkController")
        .Field("spark", &SparkController::spark)
        .Field("maxSize", &SparkController::maxSize);
}

void SparkController::Awake() {
    if (!spark) spark = GetComponent<Engine::ParticleSystem>();
    if (!spark) throw std::logic_error("the spark object has no ParticleSystem");
}

void SparkController::SetSize(float size) {
    // With the default maxSize, size 0.2 gives 0.1, while 2.0 gives 1.0 and is cut to 0.14.
    if (spark) spark->startSize.Set(std::clamp(0.5f * size, 0.0f, maxSize));
}

void SparkController::CountIn(std::shared_ptr<int> alive) {
    // Call once per spark, since OnDestroy takes back a single count. Shared ownership keeps the
    // counter valid even if its creator goes first.
    aliveCount = std::move(alive);
    if (aliveCount) ++*aliveCount;
}

// A spark without an effect has nothing to show and goes at once.
void SparkController::Update() {
    if (!spark || spark->IsStopped()) GetScene().Destroy(GetGameObject());
}

void SparkController::OnDestroy() {
    if (aliveCount) --*aliveCount;
    aliveCount.reset();
}

}  // namespace Orbvale
