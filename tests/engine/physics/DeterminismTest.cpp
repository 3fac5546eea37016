#include "PhysicsTestSupport.h"
#include "engine/physics/TriangleMeshTrees.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Engine::Testing {
namespace {

// A ball driven by the same force in every step rolls down a half-pipe among tumbling bodies
// and through a trigger. Runs of the scene, after reloads, at frame times that give one, none
// or several fixed steps per frame, in a fresh engine, and in one that keeps the collision trees
// of its meshes from load to load, must agree bit for bit.
struct FreshEngine : PhysicsTest {
    void TestBody() override {}
    using PhysicsTest::runtime;
};

TEST(DeterminismTest, SameForcesGiveIdenticalPositionsEveryStep) {
    constexpr int steps = 250;
    constexpr std::size_t watched = 3;
    const auto run = [&](FreshEngine& engine, double frameTime) {
        StepDriver::Recording().clear();
        engine.runtime.LoadSceneNow("Determinism");
        while (StepDriver::Recording().size() < steps * watched) engine.runtime.RunFrame(frameTime);
        std::vector<Vector3> positions = StepDriver::Recording();
        positions.resize(steps * watched);
        return positions;
    };
    std::vector<Vector3> first;
    {
        FreshEngine engine;
        first = run(engine, 1.0 / 60.0);
        const Vector3 travelled = first[(steps - 1) * watched] - first[0];
        ASSERT_GT(glm::length(travelled), 5.0f) << "the ball must roll for the test to mean much";
        for (const double frameTime : {1.0 / 60.0, 0.02, 0.07}) {
            SCOPED_TRACE(frameTime);
            const std::vector<Vector3> again = run(engine, frameTime);
            for (int step = 0; step < steps; ++step)
                ASSERT_EQ(std::memcmp(&again[step * watched], &first[step * watched],
                                      watched * sizeof(Vector3)),
                          0)
                    << "step " << step;
        }
    }
    {
        FreshEngine fresh;
        const std::vector<Vector3> again = run(fresh, 1.0 / 144.0);
        EXPECT_EQ(std::memcmp(again.data(), first.data(), first.size() * sizeof(Vector3)), 0);
    }
    FreshEngine keeping;
    const TriangleMeshTrees& trees =
        keeping.runtime.AddService(std::make_shared<TriangleMeshTrees>());
    for (const char* load : {"builds the trees", "takes the kept trees"}) {
        SCOPED_TRACE(load);
        const std::vector<Vector3> again = run(keeping, 0.02);
        EXPECT_EQ(std::memcmp(again.data(), first.data(), first.size() * sizeof(Vector3)), 0);
        EXPECT_EQ(trees.GetTreeCount(), 1u) << "the half-pipe's, built once";
    }
}

}  // namespace
}  // namespace Engine::Testing
