/*
 * Keeps the last two fixed-step poses of the transforms that carry a camera or mesh renderer, and
 * blends them for drawing. AfterFixedUpdates rebuilds the table, turning each known latest pose
 * into the previous one. GetDrawMatrix then mixes the pair by a fraction such as StepFraction
 * returns. Entries are keyed by address, so the owner's lifetime is compared before an old pose is
 * used.
 */
#include "engine/render/PoseHistory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Engine {

namespace {

// Neither ordering before the other means both share one control block; this compares identity
// without locking the weak pointer.
bool SameOwner(const Lifetime::weak_type& remembered, const Lifetime& current) {
    return !remembered.owner_before(current) && !current.owner_before(remembered) &&
           !remembered.expired();
}

}  // namespace

float PoseHistory::StepFraction(const Time& time) {
    // The fixed clock ends exactly at the step count times the step length, so the part of a
    // step accumulated since the last one is known to the nanosecond.
    const std::int64_t accumulated =
        time.GetTimeNanoseconds() - time.GetFixedStepCount() * Time::FixedStepNanoseconds;
    // A quarter of a step accumulated gives 0.25; the clamp keeps the blend from running past
    // either pose.
    return std::clamp(static_cast<float>(accumulated) / Time::FixedStepNanoseconds, 0.0f, 1.0f);
}

PoseHistory::Pose PoseHistory::Capture(const Transform& transform) {
    return {transform.GetPosition(), transform.GetRotation(), transform.GetLossyScale(),
            transform.GetLocalToWorldMatrix()};
}

void PoseHistory::AfterFixedUpdates() {
    // Built afresh from the old table, so transforms no longer found in the scene drop out.
    std::unordered_map<const Transform*, Entry> next;
    next.reserve(entries.size());
    for (const Camera* camera : scene->FindObjectsOfType<Camera>())
        Track(camera->GetTransform(), next);
    for (const MeshRenderer* renderer : scene->FindObjectsOfType<MeshRenderer>())
        Track(renderer->GetTransform(), next);
    entries = std::move(next);
}

void PoseHistory::Track(const Transform& transform,
                        std::unordered_map<const Transform*, Entry>& next) {
    // An object with both a camera and a mesh renderer comes up twice; one capture is enough.
    if (next.contains(&transform)) return;
    const Lifetime& owner = transform.GetGameObject().GetLifetime();
    Entry entry;
    entry.owner = owner;
    entry.latest = Capture(transform);
    // A transform at the address of a destroyed one is a new object with no past.
    if (const auto found = entries.find(&transform);
        found != entries.end() && SameOwner(found->second.owner, owner)) {
        entry.previous = found->second.latest;
        entry.hasPrevious = true;
    }
    next.emplace(&transform, entry);
}

glm::mat4 PoseHistory::GetDrawMatrix(const Transform& transform, float fraction) const {
    const glm::mat4 now = transform.GetLocalToWorldMatrix();
    const auto found = entries.find(&transform);
    if (found == entries.end() || !found->second.hasPrevious ||
        !SameOwner(found->second.owner, transform.GetGameObject().GetLifetime()))
        return now;
    const Entry& entry = found->second;
    // An exact comparison: any change since the last fixed step means the stored poses no longer
    // describe the object.
    if (entry.latest.matrix != now) return now;
    if (entry.previous.matrix == entry.latest.matrix) return now;
    // Fraction 0 shows the previous pose and 1 the latest, so drawing trails the simulation by up
    // to one step.
    const Vector3 position = glm::mix(entry.previous.position, entry.latest.position, fraction);
    const Quaternion rotation = Nlerp(entry.previous.rotation, entry.latest.rotation, fraction);
    const Vector3 scale = glm::mix(entry.previous.scale, entry.latest.scale, fraction);
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

}  // namespace Engine
