/*
 * Checks when the prefab ball's hit and rolling sounds play, pause and restart. SetUp loads the
 * sound settings, swaps the scene's ball for an instance of the prefab, starts it and points the
 * input at it. The tests then either hand the ball a collision directly or step the physics, and
 * read the state of its audio controls.
 */
#include "GameSceneTest.h"
#include "audio/AudioControl.h"
#include "ball/BallController.h"
#include "ball/LocalPlayerInput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace Orbvale::Testing {
namespace {

using Engine::Vector3;

// The shipped ball, released on the floor in place of the scene's silent one (the sound settings'
// change flag is for the level's one ball), with the player's sound settings at their defaults
// (sound on, full volume).
class BallSoundTest : public GameSceneTest {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side off each other's
        // file.
        const auto storeFile = std::filesystem::temp_directory_path() /
                               ("orbvale-ball-sounds-" + std::to_string(::getpid()) + ".db");
        {
            // The inner scope closes the store before its file is removed.
            Engine::KeyValueStore store(storeFile);
            AudioControl::LoadSettings(store);
        }
        std::filesystem::remove(storeFile);
        AudioControl::SoundChanged = false;
        runtime.GetActiveScene().Destroy(ball->GetGameObject());
        // The base fixture's pointer would otherwise refer to a destroyed ball; these tests use
        // shipped instead.
        ball = nullptr;
        shipped = runtime.GetActiveScene()
                      .Instantiate(runtime.LoadPrefab("Ball"), {5.0f, 0.6f, 5.0f},
                                   Engine::IdentityRotation)
                      .GetComponent<BallController>();
        shipped->GameOn();
        input->SetBall(shipped);
    }

    BallController* shipped = nullptr;
};

TEST_F(BallSoundTest, HitSoundPlaysAboveThreeAndAHalfAtAVolumeUpToFifteen) {
    struct Case {
        Vector3 impulse;
        bool plays;
        float volume;
    };
    // Volume rises linearly from 3.5 to 15: an impulse of 9.25 gives (9.25 - 3.5) / (15 - 3.5) =
    // 0.5. Exactly 3.5 is still silent, and anything from 15 up gives full volume. The negative
    // components show that size counts, not direction.
    const std::vector<Case> cases{
        {{3.5f, 0.0f, 0.0f}, false, 0.0f},
        {{0.0f, 0.0f, -9.25f}, true, 0.5f},
        {{0.0f, -15.0f, 0.0f}, true, 1.0f},
        {{20.0f, 1.0f, -4.0f}, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impulse.x + c.impulse.y + c.impulse.z);
        // Stops the sound of the previous case, so that a Playing state can come from this hit
        // alone.
        shipped->hitSound->Stop();
        Engine::Collision hit;
        hit.impulse = c.impulse;
        shipped->OnCollisionEnter(hit);
        EXPECT_EQ(shipped->hitSound->GetState() == AudioState::Playing, c.plays);
        if (c.plays) {
            EXPECT_FLOAT_EQ(shipped->hitSound->sound->GetVolume(), c.volume);
        }
    }
}

TEST_F(BallSoundTest, RollingSoundStartsAfterLandingAndPausesInTheAir) {
    RunSteps(20);
    ASSERT_TRUE(shipped->IsTouching());
    EXPECT_EQ(shipped->rollingSound->GetState(), AudioState::Playing);

    shipped->GetTransform().SetPosition({5.0f, 8.0f, 5.0f});
    shipped->GetBody().SetVelocity({0.0f, 0.0f, 0.0f});
    // Eight steps are 0.16 s, longer than the 0.1 s away from the ground after which touching
    // ends.
    RunSteps(8);
    EXPECT_FALSE(shipped->IsTouching());
    EXPECT_EQ(shipped->rollingSound->GetState(), AudioState::Paused);
}

TEST_F(BallSoundTest, SwitchingSoundBackOnRestartsRollingOnTheNextContact) {
    RunSteps(20);
    ASSERT_EQ(shipped->rollingSound->GetState(), AudioState::Playing);
    // Stopping the sound and raising the flag by hand reproduces what switching sound off and on
    // again leaves behind.
    shipped->rollingSound->Stop();
    AudioControl::SoundChanged = true;
    RunSteps(1);
    // The ball clears the flag within one step, and rolling must be playing again at most six
    // steps later.
    EXPECT_FALSE(AudioControl::SoundChanged);
    RunSteps(6);
    EXPECT_EQ(shipped->rollingSound->GetState(), AudioState::Playing);
}

}  // namespace
}  // namespace Orbvale::Testing
