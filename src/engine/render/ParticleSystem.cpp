/*
 * Runs the particle effect on the CPU. A Simulate step ages and moves the live particles, removes
 * the expired ones and then emits what the rate owes for that time. Play restarts the clock and
 * releases the first burst, and a looping effect releases another when its duration wraps. Both
 * paths go through Emit, which holds the maxParticles limit.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float GravityMetresPerSecondSquared = 9.81f;

// A particle without a positive lifetime counts as fully aged, which also avoids dividing by zero.
float LifeFraction(const ParticleSystem::Particle& particle) {
    return particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f)
                                    : 1.0f;
}

}  // namespace

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(GetTime().GetDeltaTime());
}

void ParticleSystem::Play() {
    emitting = true;
    elapsed = 0.0f;
    emissionDebt = 0.0f;
    Emit(burst);
}

void ParticleSystem::Stop() {
    emitting = false;
}

void ParticleSystem::Clear() {
    particles.clear();
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return glm::mix(startColor, endColor, LifeFraction(particle));
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    return particle.size * glm::mix(1.0f, std::max(endSizeFactor, 0.0f), LifeFraction(particle));
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0.0f)) return;
    const Vector3 gravity{0.0f, -GravityMetresPerSecondSquared * gravityModifier, 0.0f};
    for (Particle& particle : particles) {
        particle.age += seconds;
        // Velocity changes before position, so the move already uses this step's gravity.
        particle.velocity += gravity * seconds;
        particle.position += particle.velocity * seconds;
    }
    // Expired particles go before emission, which frees their places under maxParticles for the
    // new ones.
    std::erase_if(particles,
                  [](const Particle& particle) { return particle.age >= particle.lifetime; });

    if (!emitting) return;
    // A last step counts only up to the end: with duration 0.3, elapsed 0.25 and a step of 0.1,
    // 0.05 seconds emit.
    const float emitSeconds = std::min(seconds, std::max(duration - elapsed, 0.0f));
    elapsed += seconds;
    emissionDebt += std::max(emissionRate, 0.0f) * (looping ? seconds : emitSeconds);
    // The fraction carries over: 60 per second over 0.02 seconds owes 1.2, so one is emitted and
    // 0.2 stays owed.
    const int due = static_cast<int>(emissionDebt);
    emissionDebt -= static_cast<float>(due);
    Emit(due);
    if (elapsed >= duration) {
        if (looping) {
            // Keeps the overshoot, so loops do not drift; the floor avoids a zero divisor.
            elapsed = std::fmod(elapsed, std::max(duration, 1e-3f));
            Emit(burst);
        } else {
            emitting = false;
        }
    }
}

void ParticleSystem::Emit(int count) {
    // Negative when maxParticles was lowered below the live count. Particles that find no room are
    // dropped, not owed.
    const int room = std::max(maxParticles, 0) - static_cast<int>(particles.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& transform = GetGameObject().GetTransform();
    const Vector3 origin = transform.GetPosition();
    const Quaternion rotation = transform.GetRotation();
    const float maxAngle = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap: cos(angle) uniform between cos(maxAngle) and 1.
        const float cosAngle = 1.0f - unit(random) * (1.0f - std::cos(maxAngle));
        const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
        const float around = unit(random) * glm::two_pi<float>();
        const Vector3 local{sinAngle * std::cos(around), cosAngle, sinAngle * std::sin(around)};
        Particle particle;
        particle.position = origin;
        particle.velocity = rotation * local * Pick(startSpeed);
        particle.size = Pick(startSize);
        particle.lifetime = std::max(Pick(startLifetime), 1e-3f);
        particles.push_back(particle);
    }
}

float ParticleSystem::Pick(const FloatRange& range) {
    return range.min +
           (range.max - range.min) * std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

}  // namespace Engine
