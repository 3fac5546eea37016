/*
 * Checks how frame time is turned into fixed steps of 0.02 s and what the clocks show in each
 * phase. Frames of chosen lengths are run, and then step counts, game time and the lines noted by
 * a clock-reading component are compared. The last test changes the time scale and counts how
 * often two routines resume, one waiting for game time and one for frames.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

// Notes the clocks as FixedUpdate and Update see them.
class ClockReader : public Component {
public:
    // Values are stored as text with two decimals, which hides float rounding in the comparison.
    std::vector<std::string> seen;

    void FixedUpdate() override {
        const Time& time = GetTime();
        seen.push_back(fmt::format("fixed t={:.2f} dt={:.2f} fixed={:.2f}", time.GetTime(),
                                   time.GetDeltaTime(), time.GetFixedTime()));
    }
    void Update() override {
        const Time& time = GetTime();
        seen.push_back(
            fmt::format("frame t={:.2f} dt={:.2f}", time.GetTime(), time.GetDeltaTime()));
    }
};

class TimeTest : public EngineTest {
protected:
    TimeTest() { runtime.LoadSceneNow("Empty"); }
    // The "Empty" scene must contain a Host, as the result is dereferenced directly.
    Host& AnyHost() { return *ActiveScene().FindObjectOfType<Host>(); }
};

TEST_F(TimeTest, TheAccumulatorRunsWholeStepsAndBoundsThemPerFrame) {
    struct Case {
        double frameTime;
        int frames;
        std::int64_t steps;
        float gameTime;
    };
    // Steps are the total time divided by 0.02: 4 frames of 0.05 s give 0.2 s and 10 steps. All
    // cases share one runtime, so each total before the stall is a whole number of steps and
    // leaves nothing for the next case. The stall comes last and gives 16 * 0.02 = 0.32 s.
    const Case cases[] = {
        {0.02, 10, 10, 0.2f},
        {0.01, 10, 5, 0.1f},
        {0.005, 8, 2, 0.04f},
        {1.0 / 60.0, 60, 50, 1.0f},
        {0.05, 4, 10, 0.2f},
        {0.0, 5, 0, 0.0f},
        // A stall: one frame of a second runs at most 16 steps and game time slows with it.
        {1.0, 1, Time::MaxFixedStepsPerFrame, 0.32f},
    };
    for (const Case& c : cases) {
        // A copy, while after is a reference to the live clock. Were this a reference too, both
        // differences would be zero.
        Time before = runtime.GetTime();
        RunFrames(c.frames, c.frameTime);
        const Time& after = runtime.GetTime();
        EXPECT_EQ(after.GetFixedStepCount() - before.GetFixedStepCount(), c.steps)
            << "frame time " << c.frameTime;
        EXPECT_NEAR(after.GetTime() - before.GetTime(), c.gameTime, 1e-4)
            << "frame time " << c.frameTime;
    }
}

TEST_F(TimeTest, StepsSpreadOverFramesAndClocksReadPerPhase) {
    auto& reader = ActiveScene().CreateObject("Clock").AddComponent<ClockReader>();
    // The first 0.03 s frame holds one step and leaves 0.01 s over. The second then has 0.04 s,
    // enough for two. Steps run before Update, and inside them the clock shows step time, not
    // frame time.
    RunFrames(2, 0.03);
    EXPECT_EQ(reader.seen, (std::vector<std::string>{
                               "fixed t=0.00 dt=0.02 fixed=0.00",
                               "frame t=0.03 dt=0.03",
                               "fixed t=0.02 dt=0.02 fixed=0.02",
                               "fixed t=0.04 dt=0.02 fixed=0.04",
                               "frame t=0.06 dt=0.03",
                           }));
}

TEST_F(TimeTest, TimeScaleZeroStopsStepsAndTimedWaitsButNotFrames) {
    auto& reader = ActiveScene().CreateObject("Clock").AddComponent<ClockReader>();
    int timedResumes = 0;
    int frameResumes = 0;
    // The counter is passed as a parameter because a coroutine frame copies its parameters, while
    // captures would stay in the lambda object.
    auto timed = [](int* count) -> Routine {
        for (;;) {
            co_await WaitForSeconds{0.02f};
            ++*count;
        }
    };
    auto everyFrame = [](int* count) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++*count;
        }
    };
    AnyHost().StartRoutine(timed(&timedResumes));
    AnyHost().StartRoutine(everyFrame(&frameResumes));

    runtime.GetTime().SetTimeScale(0.0f);
    RunFrames(10);
    EXPECT_EQ(runtime.GetTime().GetFixedStepCount(), 0);
    EXPECT_EQ(runtime.GetTime().GetTime(), 0.0f);
    EXPECT_NEAR(runtime.GetTime().GetUnscaledTime(), 0.2f, 1e-6);
    EXPECT_EQ(timedResumes, 0);
    EXPECT_EQ(frameResumes, 10);
    // Ten entries are one Update per frame; a single fixed step would have added another.
    EXPECT_EQ(reader.seen.size(), 10u) << "Update goes on";

    runtime.GetTime().SetTimeScale(0.5f);
    // Ten frames of 0.02 s at half speed are 0.1 s of game time, so 5 steps, and a wait of one
    // step's length resumes 5 times.
    RunFrames(10);
    EXPECT_EQ(runtime.GetTime().GetFixedStepCount(), 5);
    EXPECT_EQ(timedResumes, 5);

    EXPECT_THROW(runtime.GetTime().SetTimeScale(-1.0f), std::invalid_argument);
    // A refused value leaves the earlier scale in place.
    EXPECT_EQ(runtime.GetTime().GetTimeScale(), 0.5f);
}

}  // namespace
}  // namespace Engine::Testing
