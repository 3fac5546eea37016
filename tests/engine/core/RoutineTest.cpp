/*
 * Checks in which frame coroutines resume, what ends them, and how far an exception reaches. The
 * routines write notes tagged with the current frame count into the shared journal, and the tests
 * compare that journal with an expected list, which fixes both order and timing. Routines are
 * started on Host components in the "Empty" scene and then advanced by RunFrames at 0.02 s a
 * frame.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using Entries = std::vector<std::string>;

// The count is read when the note is made, so a note written before the first frame ends in "@0".
std::string FrameNote(const Component& owner, std::string_view what) {
    return std::string(what) + "@" + std::to_string(owner.GetRuntime().GetTime().GetFrameCount());
}

// Each number is noted before its wait, so n steps give n notes and then "GO" after the last wait.
// The coroutine frame stores only the pointer, so the host must outlive the routine.
Routine Countdown(Host* host, int steps, float seconds) {
    for (int n = steps; n > 0; --n) {
        Note(FrameNote(*host, std::to_string(n)));
        co_await WaitForSeconds{seconds};
    }
    Note(FrameNote(*host, "GO"));
}

Routine TwoFrames(Host* host) {
    co_await NextFrame{};
    Note(FrameNote(*host, "inner"));
    co_await NextFrame{};
}

// The outer routine goes on in the same frame in which the inner one finishes: the inner waits two
// frames, so "outer" is noted in frame 2.
Routine Nested(Host* host) {
    co_await TwoFrames(host);
    Note(FrameNote(*host, "outer"));
}

// IsDone() is all that co_await needs from a request. The routine gets a pointer to it, so the
// test can finish it after the start.
struct FakeRequest {
    bool done = false;
    bool IsDone() const { return done; }
};

Routine AwaitRequest(Host* host, FakeRequest* request, const bool* flag) {
    co_await *request;
    Note(FrameNote(*host, "request done"));
    co_await WaitUntil{[flag] { return *flag; }};
    Note(FrameNote(*host, "flag set"));
}

// Notes when its frame is destroyed, so a test sees a routine end without resuming.
struct FrameGuard {
    ~FrameGuard() { Note("frame destroyed"); }
};

Routine Forever(Host* host) {
    // The loop has no exit, so this destructor can run only when the suspended coroutine frame is
    // destroyed from outside.
    FrameGuard guard;
    for (;;) {
        co_await NextFrame{};
        Note(FrameNote(*host, "tick"));
    }
}

// Takes a pointer to the handle because the handle exists only once StartRoutine has returned. The
// first wait gives the caller time to store it; without that wait the routine would read an empty
// handle.
Routine StopsItself(Host* host, RoutineHandle* self) {
    co_await NextFrame{};
    host->StopRoutine(*self);
    Note("after stop");
    co_await NextFrame{};
    Note("never");
}

// Waits first, so that the throw happens inside a frame and not during StartRoutine.
Routine FailsLater(Host* host) {
    co_await NextFrame{};
    Note(FrameNote(*host, "before throw"));
    throw std::runtime_error("routine broke");
}

class RoutineTest : public EngineTest {
protected:
    RoutineTest() { runtime.LoadSceneNow("Empty"); }
    Host& AddHost(const std::string& name) {
        return ActiveScene().CreateObject(name).AddComponent<Host>();
    }
};

TEST_F(RoutineTest, WaitsResumeInTheirFrames) {
    Host& host = AddHost("Host");
    // A countdown of three 1 s steps at 50 frames a second: "3" at once, then every 50 frames.
    host.StartRoutine(Countdown(&host, 3, 1.0f));
    host.StartRoutine(Nested(&host));
    FakeRequest request;
    bool flag = false;
    host.StartRoutine(AwaitRequest(&host, &request, &flag));
    // Frames 1 to 3 find the request unfinished, frame 4 sees it done, frame 5 still finds the
    // flag false, and frame 6 sees it set. With the last 150 frames that makes 155, enough for
    // "GO" at frame 150.
    RunFrames(3);
    request.done = true;
    RunFrames(2);
    flag = true;
    RunFrames(150);
    EXPECT_EQ(Journal(), (Entries{"3@0", "inner@1", "outer@2", "request done@4", "flag set@6",
                                  "2@50", "1@100", "GO@150"}));
}

TEST_F(RoutineTest, RoutinesStopByHandleWithTheirComponentAndOnDeactivation) {
    Host& stopped = AddHost("Stopped");
    Host& destroyed = AddHost("Destroyed");
    Host& deactivated = AddHost("Deactivated");
    Host& self = AddHost("Self");
    const RoutineHandle byHandle = stopped.StartRoutine(Forever(&stopped));
    destroyed.StartRoutine(Forever(&destroyed));
    deactivated.StartRoutine(Forever(&deactivated));
    RoutineHandle selfHandle;
    selfHandle = self.StartRoutine(StopsItself(&self, &selfHandle));
    RunFrames(1);
    EXPECT_EQ(Journal(), (Entries{"tick@1", "tick@1", "tick@1", "after stop"}))
        << "stopping itself ends the routine at its next wait";
    EXPECT_FALSE(selfHandle.IsRunning());
    EXPECT_TRUE(byHandle.IsRunning());

    // Cleared so that the next comparison holds only what the three ways of stopping cause: one
    // destroyed frame each and no further ticks.
    Journal().clear();
    stopped.StopRoutine(byHandle);
    ActiveScene().Destroy(destroyed);
    deactivated.GetGameObject().SetActive(false);
    EXPECT_FALSE(byHandle.IsRunning());
    RunFrames(3);
    EXPECT_EQ(Journal(), (Entries{"frame destroyed", "frame destroyed", "frame destroyed"}));

    Journal().clear();
    EXPECT_FALSE(deactivated.StartRoutine(Forever(&deactivated)).IsRunning())
        << "an inactive object cannot start routines";
    // Even "frame destroyed" is absent, because the body never began and its guard was never
    // constructed.
    EXPECT_TRUE(Journal().empty()) << "it never ran";
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsCallbackOrRoutineAndIsLoggedWithItsPlace) {
    LogCapture log;
    Host& failing = AddHost("Breaker");
    Host& healthy = AddHost("Healthy");
    failing.StartRoutine(FailsLater(&failing));
    healthy.StartRoutine(Forever(&healthy));
    GameObject& faulty = ActiveScene().CreateObject("Faulty");
    faulty.AddComponent<Faulty>().callback = "Update";
    faulty.AddComponent<Probe>().label = "P";

    RunFrames(2);
    EXPECT_EQ(JournalOf({"Update"}), (Entries{"P.Update", "P.Update"}))
        << "the object's other component still updates";
    // JournalOf matches the text after a dot, which these notes lack, so the journal is searched
    // directly.
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "before throw@1"), Journal().end());
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "tick@2"), Journal().end());
    const std::string text = log.Text();
    EXPECT_NE(text.find("scene \"Empty\": object \"Breaker\": component \"Host\": routine failed: "
                        "routine broke"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("object \"Faulty\": component \"Faulty\": Update failed: boom"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace Engine::Testing
