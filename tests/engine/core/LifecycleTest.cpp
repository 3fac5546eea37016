/*
 * Pins down the order in which the runtime calls components, routines, phase hooks and scene
 * systems, from waking to destruction and scene change. They note their callbacks in one shared
 * journal, and the cases compare it, whole or filtered by JournalOf, with an expected list.
 * Clearing the journal between steps limits a comparison to what happened since, so the place of
 * the clear matters as much as the calls around it. The static assertions check at compile time
 * which step callbacks a type is found to override.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using Entries = std::vector<std::string>;

// Destroys its victim in its first FixedUpdate and notes what it still sees of it.
class Destroyer : public Component {
public:
    GameObject* victim = nullptr;

    void FixedUpdate() override {
        // The pointer is cleared after use, so later steps do nothing and do not touch an object
        // that is gone.
        if (!victim) return;
        GetScene().Destroy(*victim);
        // The victim can still be read here, because Destroy hides it from lookups at once but
        // removes it only when the step ends.
        Note(std::string("victim findable after destroy: ") +
             (GetScene().FindObject(victim->GetName()) ? "yes" : "no"));
        victim = nullptr;
    }
};

// Counts its own lifetime and notes its steps after the components' FixedUpdates.
class CountingSystem : public SceneSystem {
public:
    // The number tells the system of one scene from that of the next in the journal.
    explicit CountingSystem(int number) : number(number) {}
    void AfterFixedUpdates() override { Note("system" + std::to_string(number) + ".After"); }
    void OnSceneUnload() override { Note("system" + std::to_string(number) + ".Unload"); }

private:
    int number;
};

// Step work where the scene cannot see it from outside: a private override, one inherited from a
// class between the component and Component.
class PrivateStepper : public Component {
    void FixedUpdate() override { Note("private.FixedUpdate"); }
};
class LateBase : public Component {
public:
    void LateUpdate() override { Note("inherited.LateUpdate"); }
};
class InheritedStepper : public LateBase {};
class Idle : public Component {
public:
    void Start() override { Note("idle.Start"); }
};

// Idle overrides Start alone, so none of the three step callbacks may be reported for it.
static_assert(!StepCallbacks::Of<Idle>().fixedUpdate && !StepCallbacks::Of<Idle>().update &&
              !StepCallbacks::Of<Idle>().lateUpdate);
// The private override has to be found too, although naming it from outside the class would be an
// access error.
static_assert(StepCallbacks::Of<PrivateStepper>().fixedUpdate &&
              !StepCallbacks::Of<PrivateStepper>().update);
// The override sits in LateBase, so looking only at what the class itself declares would miss it.
static_assert(StepCallbacks::Of<InheritedStepper>().lateUpdate &&
              !StepCallbacks::Of<InheritedStepper>().fixedUpdate);
static_assert(StepCallbacks::Of<Probe>().fixedUpdate && StepCallbacks::Of<Probe>().update &&
              StepCallbacks::Of<Probe>().lateUpdate);

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, StepWorkRunsInCreationOrderAmongComponentsWithout) {
    runtime.LoadSceneNow("Empty");
    GameObject& object = ActiveScene().CreateObject("Mixed");
    object.AddComponent<Idle>();
    object.AddComponent<InheritedStepper>();
    object.AddComponent<Probe>().label = "P";
    object.AddComponent<PrivateStepper>();
    RunFrames(1);
    // Components without a given callback are passed over and do not disturb the order: P comes
    // before private in FixedUpdate, as they were added. In LateUpdate the inherited one comes
    // first, since it was added before P.
    EXPECT_EQ(JournalOf({"Start", "FixedUpdate", "LateUpdate"}),
              (Entries{"idle.Start", "P.Start", "P.FixedUpdate", "private.FixedUpdate",
                       "inherited.LateUpdate", "P.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsWakeOnLoadStartBeforeTheirFirstStepAndRunInCreationOrder) {
    runtime.LoadSceneNow("Lifecycle");
    EXPECT_EQ(Journal(), (Entries{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}))
        << "the inactive child waits for its activation";

    Journal().clear();
    RunFrames(1);
    EXPECT_EQ(Journal(), (Entries{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate",
                                  "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));

    Journal().clear();
    GameObject* sleeper = ActiveScene().FindObjectIncludingInactive("Sleeper");
    ASSERT_NE(sleeper, nullptr);
    // An inactive object is passed over by FindObject, so only the other lookup reaches it.
    EXPECT_EQ(ActiveScene().FindObject("Sleeper"), nullptr);
    sleeper->SetActive(true);
    // Waking happens inside SetActive, while Start waits for the next frame.
    EXPECT_EQ(Journal(), (Entries{"C.Awake", "C.OnEnable"}));
    Journal().clear();
    RunFrames(1);
    // C starts ahead of the FixedUpdates of A and B, which were started in an earlier frame.
    EXPECT_EQ(JournalOf({"Start", "FixedUpdate"}),
              (Entries{"C.Start", "A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate"}));

    Journal().clear();
    ActiveScene().FindObject("Second")->SetActive(false);
    // Deactivating Second also disables C below it, parent first.
    EXPECT_EQ(Journal(), (Entries{"B.OnDisable", "C.OnDisable"}));
    Journal().clear();
    RunFrames(1);
    EXPECT_EQ(JournalOf({"FixedUpdate", "Update"}), (Entries{"A.FixedUpdate", "A.Update"}));
}

TEST_F(LifecycleTest, FramePhasesRunInOrder) {
    runtime.LoadSceneNow("Empty");
    GameObject& object = ActiveScene().CreateObject("Probe");
    object.AddComponent<Probe>().label = "P";
    // The lambda captures nothing: captures would live in the lambda object, not in the coroutine
    // frame, and could be gone when the routine resumes.
    auto routine = [](Host*) -> Routine {
        for (;;) {
            co_await NextFrame{};
            Note("routine.NextFrame");
            co_await EndOfFrame{};
            Note("routine.EndOfFrame");
        }
    };
    auto& host = *ActiveScene().FindObjectOfType<Host>();
    host.StartRoutine(routine(&host));
    auto input = runtime.InputPhase.Subscribe([] { Note("hook.Input"); });
    auto render = runtime.RenderPhase.Subscribe([] { Note("hook.Render"); });
    // This first frame gets Start and the routine's entry out of the way, so the journal below
    // shows a frame in its steady state.
    RunFrames(1);
    Journal().clear();
    RunFrames(1, 0.04);
    // 0.04 seconds take two fixed steps but one Update. The routine resumes from NextFrame between
    // Update and LateUpdate, and from EndOfFrame after the render hook.
    EXPECT_EQ(Journal(),
              (Entries{"hook.Input", "P.FixedUpdate", "P.FixedUpdate", "P.Update",
                       "routine.NextFrame", "P.LateUpdate", "hook.Render", "routine.EndOfFrame"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheStep) {
    runtime.LoadSceneNow("Empty");
    // Created before the victim, so its FixedUpdate runs first and the victim's own one in that
    // step can be seen to be left out.
    auto& destroyer = ActiveScene().CreateObject("Killer").AddComponent<Destroyer>();
    GameObject& victim = ActiveScene().CreateObject("Victim");
    victim.AddComponent<Probe>().label = "V";
    GameObject& child = ActiveScene().CreateObject("Child");
    child.AddComponent<Probe>().label = "W";
    child.GetTransform().SetParent(&victim.GetTransform());
    const Ref<GameObject> victimRef(&victim);
    const Ref<GameObject> childRef(&child);
    RunFrames(1);
    Journal().clear();
    destroyer.victim = &victim;

    RunFrames(1);
    // Neither V nor W gets a FixedUpdate, Update or LateUpdate here. The parent is taken down
    // completely before the child, with OnDisable ahead of OnDestroy for both.
    EXPECT_EQ(Journal(), (Entries{"victim findable after destroy: no", "V.OnDisable", "V.OnDestroy",
                                  "W.OnDisable", "W.OnDestroy"}))
        << "no further callbacks in the step, then gone with its children";
    // The references notice that their objects are gone and turn false, where plain pointers would
    // dangle.
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);

    // A single component goes the same way and leaves its object.
    GameObject& keeper = ActiveScene().CreateObject("Keeper");
    Probe& probe = keeper.AddComponent<Probe>();
    probe.label = "K";
    ActiveScene().Destroy(probe);
    // Lookup stops finding the component at once, before the frame that removes it has run.
    EXPECT_EQ(keeper.GetComponent<Probe>(), nullptr);
    RunFrames(1);
    EXPECT_EQ(keeper.GetAllComponents().size(), 0u);
    EXPECT_EQ(ActiveScene().FindObject("Keeper"), &keeper);
}

TEST_F(LifecycleTest, InstantiatedTemplatesWakeAtOnceAndAreIndependentCopies) {
    runtime.LoadSceneNow("Empty");
    const Prefab spark = runtime.LoadPrefab("Spark");

    GameObject& placed = ActiveScene().Instantiate(spark, Vector3(5, 0, 0), IdentityRotation);
    EXPECT_EQ(Journal(), (Entries{"S.Awake", "S.OnEnable", "G.Awake", "G.OnEnable"}));
    EXPECT_EQ(placed.GetName(), "Spark");
    Transform* glow = placed.GetTransform().Find("Glow");
    ASSERT_NE(glow, nullptr);
    // Glow sits at (0, 0, 1) inside the template, and the identity rotation leaves that offset as
    // it is: (5, 0, 0) plus (0, 0, 1).
    EXPECT_TRUE(Approximately(glow->GetPosition(), Vector3(5, 0, 1)));

    // The template's own placement: at (0, 1, 0), turned 90 degrees about y.
    GameObject& own = ActiveScene().Instantiate(spark);
    EXPECT_NE(&own, &placed);
    // The turn takes Glow's offset (0, 0, 1) to (1, 0, 0), which added to (0, 1, 0) gives (1, 1,
    // 0).
    EXPECT_TRUE(Approximately(own.GetTransform().Find("Glow")->GetPosition(), Vector3(1, 1, 0)));
    // Two copies with two probes each; the template itself does not count as part of the scene.
    EXPECT_EQ(ActiveScene().FindObjectsOfType<Probe>().size(), 4u);

    Journal().clear();
    RunFrames(1);
    EXPECT_EQ(JournalOf({"Start"}), (Entries{"S.Start", "G.Start", "S.Start", "G.Start"}));
}

TEST_F(LifecycleTest, SceneLoadsHappenAtTheEndOfTheFrameAndKeepMarkedObjects) {
    int systemsMade = 0;
    // The factory runs again for a new scene, so the running count becomes the system's number.
    runtime.AddSceneSystem([&](Scene&) { return std::make_unique<CountingSystem>(++systemsMade); });
    auto onUnload = runtime.SceneUnloaded.Subscribe(
        [&](const Scene& scene) { Note("unloaded " + scene.GetName()); });
    runtime.LoadSceneNow("Lifecycle");
    GameObject* first = ActiveScene().FindObject("First");
    ActiveScene().KeepAcrossLoads(*first);
    RunFrames(1);
    Journal().clear();

    // Only requests the load; the old scene still gets the whole of the next frame, as the journal
    // shows.
    runtime.LoadScene("Other");
    RunFrames(1);
    EXPECT_EQ(runtime.GetActiveScene().GetName(), "Other");
    // At the change A is disabled but not destroyed, while B gets both calls. The old system
    // unloads after the objects and before the SceneUnloaded event. A is enabled again before the
    // new scene's own O wakes.
    EXPECT_EQ(Journal(), (Entries{"A.FixedUpdate", "B.FixedUpdate", "system1.After", "A.Update",
                                  "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnDisable",
                                  "B.OnDisable", "B.OnDestroy", "system1.Unload",
                                  "unloaded Lifecycle", "A.OnEnable", "O.Awake", "O.OnEnable"}))
        << "the old scene finishes its frame; the inactive child never woke, so no OnDestroy";
    // The same object by address, not a copy, so a pointer to it stays valid across the load.
    EXPECT_EQ(ActiveScene().FindObject("First"), first);
    EXPECT_EQ(ActiveScene().FindObject("Second"), nullptr);

    Journal().clear();
    RunFrames(1);
    // The kept object steps ahead of the one that came with the new scene.
    EXPECT_EQ(JournalOf({"Start", "FixedUpdate", "After"}),
              (Entries{"O.Start", "A.FixedUpdate", "O.FixedUpdate", "system2.After"}))
        << "a fresh system for the new scene; the kept object does not start again";
}

}  // namespace
}  // namespace Engine::Testing
