#include "TrackTest.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "session/SessionManager.h"
#include "track/Gun.h"

#include <cmath>
#include <vector>

namespace Orbvale::Testing {
namespace {

// Notes every push a shuttle gives its body: a push stops the body and adds a sideways impulse,
// so right after it (this probe steps after the shuttles) the body has no vertical speed.
class VelocityProbe : public Engine::Component {
public:
    Engine::Rigidbody* body = nullptr;
    // +1 for an outward push, -1 for a return push, 0 for a step without a push.
    std::vector<int> pushes;

    void FixedUpdate() override {
        const Engine::Vector3 velocity = body->GetVelocity();
        pushes.push_back(velocity.y == 0.0f ? (velocity.x > 0.0f ? 1 : -1) : 0);
    }
};

class ObstacleTest : public TrackTest {
protected:
    ObstacleTest() {
        runtime.GetRegistry()
            .Add<VelocityProbe>("VelocityProbe")
            .Field("body", &VelocityProbe::body);
    }

    void SetUp() override {
        Load("Obstacles");
        RunSteps(1);
        ClearProbes();
    }

    // The steps with a push, from 1, each signed as its push.
    std::vector<int> PushSteps(std::string_view probe) {
        std::vector<int> steps;
        const std::vector<int>& pushes = Get<VelocityProbe>(probe).pushes;
        for (std::size_t i = 0; i < pushes.size(); ++i)
            if (pushes[i] != 0) steps.push_back(pushes[i] * static_cast<int>(i + 1));
        return steps;
    }

    void ClearProbes() {
        Get<VelocityProbe>("Probe1").pushes.clear();
        Get<VelocityProbe>("Probe3").pushes.clear();
    }

    std::size_t Projectiles() {
        return runtime.GetActiveScene().FindObjectsOfType<Projectile>().size();
    }

    Engine::Quaternion Rotation(std::string_view object) {
        return Object(object).GetTransform().GetRotation();
    }
};

TEST_F(ObstacleTest, NothingMovesOutsideTheRun) {
    for (const GameState state : {GameState::PreStart, GameState::GameFail, GameState::GameFinish,
                                  GameState::SavingRecord}) {
        GameRun::State = state;
        RunSteps(20);
        EXPECT_TRUE(Engine::Approximately(Rotation("Wheel"), Engine::IdentityRotation));
        EXPECT_TRUE(Engine::Approximately(Rotation("Turntable"), Engine::IdentityRotation));
        EXPECT_TRUE(PushSteps("Probe1").empty());
        EXPECT_TRUE(PushSteps("Probe3").empty());
        EXPECT_EQ(Projectiles(), 0u);
    }
}

TEST_F(ObstacleTest, ShuttlePushesOutAndBackOnItsStepCount) {
    GameRun::State = GameState::GameOn;
    RunSteps(12);
    // With one step per leg the counter turns in the first live step: the first push is back.
    EXPECT_EQ(PushSteps("Probe1"), (std::vector<int>{-1, 2, -3, 4, -5, 6, -7, 8, -9, 10, -11, 12}));
    EXPECT_EQ(PushSteps("Probe3"), (std::vector<int>{1, -3, 6, -9, 12}));
    // A push is an impulse of `power` on a body brought to rest: 4 N s on 2 kg.
    EXPECT_FLOAT_EQ(Get<Engine::Rigidbody>("Shuttle3").GetVelocity().x, 2.0f);
}

TEST_F(ObstacleTest, ShuttleResumesWhereItWasWhenTheRunGoesOn) {
    GameRun::State = GameState::GameOn;
    RunSteps(4);
    GameRun::State = GameState::PreStart;
    RunSteps(5);
    GameRun::State = GameState::GameOn;
    RunSteps(5);
    // The pushes of live steps 6 and 9 come in steps 11 and 14: the paused ones count for
    // nothing.
    EXPECT_EQ(PushSteps("Probe3"), (std::vector<int>{1, -3, 11, -14}));
}

TEST_F(ObstacleTest, SpinnersTurnAtTheirRateWithAndWithoutABody) {
    GameRun::State = GameState::GameOn;
    RunSteps(50);  // one second at 90 degrees per second
    const Engine::Quaternion quarterTurn = Engine::AngleAxis(90.0f, Engine::UpVector);
    for (const char* spinner : {"Wheel", "Turntable"})
        EXPECT_GT(std::abs(glm::dot(Rotation(spinner), quarterTurn)), 1.0f - 1e-5f) << spinner;
}

TEST_F(ObstacleTest, TurntableCarriesTheBallAlong) {
    const Engine::Vector3 centre = Object("Turntable").GetTransform().GetPosition();
    const Engine::Vector3 start = Object("Ball").GetTransform().GetPosition() - centre;
    GameRun::State = GameState::GameOn;
    RunSteps(50);
    const Engine::Vector3 end = Object("Ball").GetTransform().GetPosition() - centre;
    // The turn about +y from where the ball started: the table made a quarter turn, and the
    // rolling ball lags behind it but goes the same way.
    const float turned = std::atan2(glm::cross(start, end).y, glm::dot(start, end));
    EXPECT_GT(turned, glm::radians(10.0f)) << glm::degrees(turned);
}

TEST_F(ObstacleTest, GunFiresOnFixedStepsFromTheFirstLiveStepUntilTheRunEnds) {
    GameRun::State = GameState::GameOn;
    RunSteps(1);
    ASSERT_EQ(Projectiles(), 1u) << "the first shot comes at once";
    const auto projectiles = runtime.GetActiveScene().FindObjectsOfType<Projectile>();
    Engine::GameObject& first = projectiles.front()->GetGameObject();
    // Made at the muzzle with 40 N s down the gun's down axis on 2 kg, then stepped once with
    // gravity in the step that fired it.
    auto* body = first.GetComponent<Engine::Rigidbody>();
    const float speed = 20.0f + 9.81f * 0.02f;
    EXPECT_NEAR(body->GetVelocity().y, -speed, 1e-3f);
    EXPECT_TRUE(
        Engine::Approximately(first.GetTransform().GetPosition() + 0.02f * speed * Engine::UpVector,
                              Object("Muzzle").GetTransform().GetPosition()));
    EXPECT_FLOAT_EQ(body->GetMaxAngularVelocity(), Gun::ProjectileMaxAngularVelocity);

    RunSteps(10);  // 0.1 s apart: shots in live steps 1, 6 and 11
    EXPECT_EQ(Projectiles(), 3u);

    GameRun::State = GameState::SavingRecord;
    RunSteps(1);
    EXPECT_EQ(Get<Gun>("Gun").GetFiring(), Gun::Firing::Stopped);
    GameRun::State = GameState::GameOn;
    RunSteps(20);
    EXPECT_EQ(Projectiles(), 3u) << "a stopped gun stays stopped until the level loads again";
}

TEST_F(ObstacleTest, SceneLoaderRefusesBadShuttleAndGunSettings) {
    struct Case {
        const char* scene;
        const char* mentions;
    };
    const Case cases[] = {
        {"ShuttleFrames2_5", "positive whole number"},
        {"ShuttleFrames0", "positive whole number"},
        {"GunWithoutBody", "has no Rigidbody"},
        {"GunNegativeInterval", "0 or more seconds"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.scene);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.scene << ": " << error;
        EXPECT_NE(error.find(c.scene), std::string::npos) << "names the file: " << error;
    }
}

}  // namespace
}  // namespace Orbvale::Testing
