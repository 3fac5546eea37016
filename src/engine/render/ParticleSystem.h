#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/FloatRange.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Engine {

// A short-lived visual effect (the ball's sparks): particles emitted from the object's
// position into a cone around its up direction, falling under gravity and fading from the
// start colour to the end colour over their lifetime. It emits for `duration` seconds (again
// and again when looping); once it emits no more and its last particle has died it is
// stopped. Particles live in world space and advance with game time in every rendered
// frame; nothing in a fixed step reads them.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        float size = 0.0f;
        float age = 0.0f;
        float lifetime = 0.0f;
    };

    float duration = 0.3f;  // seconds of emission
    bool looping = false;
    bool playOnAwake = true;
    FloatRange startLifetime{0.3f, 0.6f};  // seconds
    FloatRange startSpeed{2.0f, 5.0f};     // world units per second
    FloatRange startSize{0.1f, 0.2f};      // world units
    Color startColor{1.0f, 0.85f, 0.4f, 1.0f};
    Color endColor{1.0f, 0.3f, 0.05f, 0.0f};
    float endSizeFactor = 1.0f;  // a particle's size at the end of its life, times its start size
    float emissionRate = 60.0f;  // particles per second while emitting
    std::int32_t burst = 0;      // particles emitted at once when it starts playing
    float coneAngle = 45.0f;     // degrees from the up direction
    float gravityModifier = 1.0f;
    std::int32_t maxParticles = 200;

    void Awake() override;
    void Update() override;

    // Starts emitting from the beginning of its duration.
    void Play();
    // Stops emitting; particles in flight live out their lifetime.
    void Stop();
    // Removes every particle at once.
    void Clear();

    bool IsEmitting() const { return emitting; }
    bool IsStopped() const { return !emitting && particles.empty(); }
    const std::vector<Particle>& GetParticles() const { return particles; }
    // The particle's colour for its age: start colour to end colour.
    Color ColorOf(const Particle& particle) const;
    // The particle's size for its age: its start size to endSizeFactor times that.
    float SizeOf(const Particle& particle) const;

    // Advances by seconds of game time (Update passes the frame's delta time).
    void Simulate(float seconds);

private:
    void Emit(int count);
    float Pick(const FloatRange& range);

    std::vector<Particle> particles;
    bool emitting = false;
    float elapsed = 0.0f;
    float emissionDebt = 0.0f;  // fractional particles owed by the emission rate
    std::minstd_rand random{0x5eed};
};

}  // namespace Engine
