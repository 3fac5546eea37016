/*
 * Steps a particle effect by hand and checks its counts, motion and life cycle. Each test adds an
 * effect to an empty scene, sets its public fields and moves time on with Simulate, so the
 * expected numbers follow from rate, duration and lifetime alone. An effect passes through two
 * ends: it stops emitting first, and counts as stopped only when its last particle is gone.
 */
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() : runtime(RuntimeOptions{ORBVALE_RENDER_TEST_CONTENT_DIR, std::nullopt}) {
        runtime.LoadSceneNow("Empty");
    }

    // A spark-like effect: a burst, then emission for a short while.
    ParticleSystem& AddEffect() {
        GameObject& object = runtime.GetActiveScene().CreateObject("Spark");
        object.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        ParticleSystem& effect = object.AddComponent<ParticleSystem>();
        return effect;
    }

    Runtime runtime;
};

TEST_F(ParticleSystemTest, EmitsForItsDurationThenStopsOnceTheLastParticleDies) {
    ParticleSystem& effect = AddEffect();
    effect.burst = 10;
    effect.emissionRate = 100.0f;
    effect.duration = 0.2f;
    effect.startLifetime = {0.5f, 0.5f};
    effect.startSize.Set(0.25f);
    // Clear and Play restart the effect with the fields set above, so the burst is present before
    // any time is simulated.
    effect.Clear();
    effect.Play();
    ASSERT_EQ(effect.GetParticles().size(), 10u);
    for (const auto& particle : effect.GetParticles()) {
        EXPECT_EQ(particle.position, Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_FLOAT_EQ(particle.size, 0.25f);
    }

    effect.Simulate(0.1f);
    // 10 from the burst plus 0.1 s × 100 per second makes 20.
    EXPECT_EQ(effect.GetParticles().size(), 20u);
    effect.Simulate(0.15f);  // only 0.1 s of it lies within the duration
    EXPECT_EQ(effect.GetParticles().size(), 30u);
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_FALSE(effect.IsStopped());

    effect.Simulate(0.3f);  // the burst has lived its 0.5 s
    // At 0.55 s the 10 burst particles are gone and the 20 emitted later remain. The last of
    // those, born by 0.2 s, end by 0.7 s, before the next check at 0.85 s.
    EXPECT_EQ(effect.GetParticles().size(), 20u);
    effect.Simulate(0.3f);
    EXPECT_TRUE(effect.IsStopped());
}

TEST_F(ParticleSystemTest, StopLetsParticlesInFlightLiveOut) {
    ParticleSystem& effect = AddEffect();
    effect.looping = true;
    effect.startLifetime = {0.4f, 0.4f};
    effect.Simulate(1.0f);  // looping: still emitting after its duration
    ASSERT_TRUE(effect.IsEmitting());
    ASSERT_FALSE(effect.GetParticles().empty());

    effect.Stop();
    EXPECT_FALSE(effect.IsStopped());
    // Longer than the 0.4 s lifetime, so even a particle born just before Stop has died.
    effect.Simulate(0.5f);
    EXPECT_TRUE(effect.IsStopped());
}

TEST_F(ParticleSystemTest, ParticlesFlyOutOfTheConeFallAndFade) {
    ParticleSystem& effect = AddEffect();
    effect.Clear();
    effect.burst = 50;
    effect.coneAngle = 30.0f;
    effect.startSpeed.Set(4.0f);
    effect.maxParticles = 40;
    effect.Play();
    ASSERT_EQ(effect.GetParticles().size(), 40u);  // capped
    for (const auto& particle : effect.GetParticles()) {
        EXPECT_NEAR(glm::length(particle.velocity), 4.0f, 1e-4f);
        // Velocity y over speed is the cosine of the angle to straight up. Within a 30° cone it is
        // at least about 0.866.
        EXPECT_GE(particle.velocity.y / 4.0f, std::cos(glm::radians(30.0f)) - 1e-4f);
        EXPECT_EQ(effect.ColorOf(particle), effect.startColor);
    }
    const float upward = effect.GetParticles().front().velocity.y;
    effect.Simulate(0.1f);
    const auto& aged = effect.GetParticles().front();
    // Gravity of 9.81 over 0.1 s takes 0.981 off the upward speed. The comparison relies on the
    // front particle being the same one before and after the step.
    EXPECT_NEAR(aged.velocity.y, upward - 0.981f, 1e-3f);
    EXPECT_LT(effect.ColorOf(aged).a, effect.startColor.a);
}

}  // namespace
}  // namespace Engine
