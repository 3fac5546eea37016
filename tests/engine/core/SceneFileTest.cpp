/*
 * Checks how scene files become live objects and how loading fails. The first fixture reads the
 * stored test scenes and compares each field with the expected value, including references between
 * objects and an included base. The second writes small broken files to a scratch folder, loads
 * them one by one, and matches part of the error text. After every failed load the scene that was
 * active before must still be there.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Engine::Testing {
namespace {

class SceneFileTest : public EngineTest {};

TEST_F(SceneFileTest, EveryFieldKindIsReadFromTheSceneFile) {
    // The numbers and names expected below mirror the "Fields" scene, so the two have to change
    // together.
    runtime.LoadSceneNow("Fields");
    GameObject* target = ActiveScene().FindObject("Target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetTag(), "Goal");
    EXPECT_EQ(target->GetLayer(), 2);
    EXPECT_EQ(target->GetTransform().GetPosition(), Vector3(1, 2, 3));
    const Settings* settings = ActiveScene().FindObjectOfType<Settings>();
    ASSERT_NE(settings, nullptr);
    // Exact comparison is fine for these fractions, since 2.5, 0.125 and 0.5 have exact binary
    // forms.
    EXPECT_EQ(settings->speed, 2.5f);
    EXPECT_EQ(settings->precise, 0.125);
    EXPECT_EQ(settings->count, -7);
    EXPECT_TRUE(settings->flag);
    EXPECT_EQ(settings->title, "Level: 1");
    EXPECT_EQ(settings->size, Vector2(4, 5));
    EXPECT_EQ(settings->offset, Vector3(1, -2, 3.5f));
    // The rotation is judged by what it does to a vector, within a tolerance. Comparing components
    // would be brittle, because a quaternion and its negative are the same rotation and the parts
    // may be rounded.
    EXPECT_TRUE(Approximately(settings->turn * ForwardVector, RightVector));
    EXPECT_EQ(settings->tint, Color(1, 0.5f, 0, 1));
    // References are compared by address: the name in the file must lead to the very object in the
    // loaded scene, and to that object's own transform and component.
    EXPECT_EQ(settings->target, target);
    EXPECT_EQ(settings->anchor, &target->GetTransform());
    EXPECT_EQ(settings->probe, target->GetComponent<Probe>());
    EXPECT_EQ(settings->spark.GetPath(), "Spark");
    EXPECT_EQ(settings->weights, (std::vector<float>{0.5f, 1, 2}));
    // The second entry is the object that carries this Settings component, so a list may also
    // refer back to its owner.
    EXPECT_EQ(settings->targets, (std::vector<GameObject*>{target, &settings->GetGameObject()}));
    EXPECT_EQ(settings->mood, Mood::Angry);

    // Bound methods run in order; the one that throws is logged and the next still runs.
    LogCapture log;
    for (const MethodCall& call : settings->onClick) call.Invoke();
    EXPECT_EQ(settings->pings, 1);
    EXPECT_EQ(settings->total, 7);
    EXPECT_NE(log.Text().find("object \"Panel\": component \"Settings\": Explode failed: kaboom"),
              std::string::npos)
        << log.Text();
}

TEST_F(SceneFileTest, AnIncludedBaseAndTheSceneReferToEachOther) {
    runtime.LoadSceneNow("WithBase");
    const Settings* manager = ActiveScene().FindObjectOfType<Settings>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().GetTransform().GetParent()->GetGameObject().GetName(),
              "LevelBase");
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(manager->anchor, nullptr);
    EXPECT_EQ(manager->anchor->GetPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(manager->spark.IsValid());
}

// Writes one scene (and optional templates) to a scratch content folder per case.
class BadSceneFileTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files. Members are initialised in declaration order, so folder must stay declared
    // before runtime, which is built from it.
    BadSceneFileTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("orbvale-bad-scenes-" + std::to_string(::getpid()))),
          runtime(RuntimeOptions{folder, std::nullopt}) {
        // The types must be registered before any load, or the cases about fields would stop at an
        // unknown component type.
        RegisterTestComponents(runtime.GetRegistry());
        // An ofstream creates files but not folders, so both must exist before the first Write.
        std::filesystem::create_directories(folder / "scenes");
        std::filesystem::create_directories(folder / "prefabs");
        Write("scenes/Good.json", R"({"objects": [{"name": "Survivor"}]})");
        // Broken on purpose, with text where count needs a number. It matters only to the case
        // whose spark field names it.
        Write("prefabs/Broken.json",
              R"({"name": "Broken", "components": [{"type": "Settings", "count": "x"}]})");
    }
    ~BadSceneFileTest() override { std::filesystem::remove_all(folder); }

    void Write(const std::string& file, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so a load right
        // after it sees the whole text. Opening also truncates, which lets every case reuse
        // scenes/Bad.json.
        std::ofstream(folder / file) << text;
    }

    // Must stay above runtime, whose constructor argument reads it.
    std::filesystem::path folder;
    Runtime runtime;
};

TEST_F(BadSceneFileTest, ErrorsNameTheFileObjectAndFieldAndKeepTheCurrentScene) {
    struct Case {
        const char*
            object;  // the object of scenes/Bad.json, or the whole file when it starts with '!'
        const char* message;
    };
    // Each message is matched as a part of the full text, so many cases give only the end they
    // care about. Places are named from the outside in: file, object path such as "Ball/Kid",
    // component, field, then list index. An error in a template carries both chains, first the
    // field that names it and then the place inside it. The count 3000000000 is whole but above
    // the 32-bit limit of 2147483647. The "../scenes/Good" template names a file that does exist,
    // so it is refused for its path and not as missing.
    const Case cases[] = {
        {"!{\"objects\": [", "scenes/Bad.json: not valid JSON"},
        {"!{\"objetcs\": []}", "scenes/Bad.json: field \"objetcs\": unknown key"},
        {"!{\"include\": [\"Nope\"], \"objects\": []}",
         "scenes/Bad.json: field \"include\": prefabs/Nope.json: no such file"},
        {R"({"tag": "x"})", "scenes/Bad.json: an object needs a non-empty \"name\""},
        {R"({"name": "Ball", "postion": [0, 0, 0]})",
         "scenes/Bad.json: object \"Ball\": field \"postion\": unknown key"},
        {R"({"name": "Ball", "position": [0, 0]})",
         "object \"Ball\": field \"position\": expected [x, y, z], got [0,0]"},
        {R"({"name": "Ball", "children": [{"name": "Kid", "layer": 40}]})",
         "object \"Ball/Kid\": field \"layer\": layers are 0..31, got 40"},
        {R"({"name": "Ball", "components": [{"type": "Rigidbody2"}]})",
         "object \"Ball\": component \"Rigidbody2\": unknown component type"},
        {R"({"name": "Ball", "components": [{"type": "Settings", "sped": 1}]})",
         "object \"Ball\": component \"Settings\": field \"sped\": unknown field"},
        {R"({"name": "Ball", "components": [{"type": "Settings", "speed": "fast"}]})",
         "component \"Settings\": field \"speed\": expected a number, got \"fast\""},
        {R"({"name": "Ball", "components": [{"type": "Settings", "count": 1.5}]})",
         "field \"count\": expected a whole number, got 1.5"},
        {R"({"name": "Ball", "components": [{"type": "Settings", "count": 3000000000}]})",
         "field \"count\": expected a 32-bit whole number"},
        {R"({"name": "Ball", "components": [{"type": "Settings", "flag": 1}]})",
         "field \"flag\": expected true or false, got 1"},
        {R"({"name": "Ball", "components": [{"type": "Settings", "tint": [2, 0, 0]}]})",
         "field \"tint\": expected a colour"},
        {R"({"name": "Ball", "components": [{"type": "Settings", "weights": [1, "x"]}]})",
         "field \"weights\": [1]: expected a number, got \"x\""},
        {R"({"name": "Ball", "components": [{"type": "Settings", "mood": "Sad"}]})",
         "field \"mood\": expected one of Calm, Angry, got \"Sad\""},
        {R"({"name": "Ball", "components": [{"type": "Settings", "target": "Nobody"}]})",
         "field \"target\": no object named \"Nobody\""},
        {R"({"name": "Ball", "components": [{"type": "Settings", "probe": "Ball"}]})",
         "field \"probe\": object \"Ball\" has no such component"},
        {R"({"name": "Ball", "components": [{"type": "Settings", "spark": "Nope"}]})",
         "field \"spark\": template \"Nope\": prefabs/Nope.json: no such file"},
        {R"({"name": "Ball", "components": [{"type": "Settings", "spark": "../scenes/Good"}]})",
         "field \"spark\": template \"../scenes/Good\": prefabs/../scenes/Good.json: content "
         "path leaves the content folder"},
        {R"({"name": "Ball", "components": [{"type": "Settings", "spark": "Broken"}]})",
         "field \"spark\": template \"Broken\": prefabs/Broken.json: object \"Broken\": component "
         "\"Settings\": field \"count\": expected a whole number, got \"x\""},
        {R"({"name": "Ball", "components": [{"type": "Settings", "onClick": [{"object": "Ball", "method": "Fly"}]}]})",
         "field \"onClick\": [0]: object \"Ball\" has no component with a method \"Fly\""},
        {R"({"name": "Ball", "components": [{"type": "Settings", "onClick": [{"object": "Ball", "method": "Add", "argument": "five"}]}]})",
         "field \"onClick\": [0]: argument: expected a whole number, got \"five\""},
    };
    // Gives the runtime a valid scene to keep; without it the checks after each failure would have
    // nothing to compare.
    runtime.LoadSceneNow("Good");
    for (const Case& c : cases) {
        // A leading '!' is dropped and the rest is the whole file. Anything else is wrapped as the
        // only object, so {"tag": "x"} becomes {"objects": [{"tag": "x"}]}.
        const std::string text = c.object[0] == '!'
                                     ? std::string(c.object + 1)
                                     : std::string(R"({"objects": [)") + c.object + "]}";
        Write("scenes/Bad.json", text);
        // Only SceneLoadError is expected, so any other exception ends the test as a failure. A
        // file that loads by mistake is reported with its text, and the scene checks below then
        // fail as well.
        try {
            runtime.LoadSceneNow("Bad");
            ADD_FAILURE() << "loaded: " << text;
        } catch (const SceneLoadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "got:      " << error.what() << "\nexpected: " << c.message;
        }
        // The name alone would not show a scene that was emptied by a half-finished load, so the
        // object is looked up too.
        EXPECT_EQ(runtime.GetActiveScene().GetName(), "Good");
        EXPECT_NE(runtime.GetActiveScene().FindObject("Survivor"), nullptr);
    }

    EXPECT_THROW(runtime.LoadSceneNow("Missing"), SceneLoadError);
    LogCapture log;
    // Unlike LoadSceneNow, this call does not throw for a missing file. By the end of the next
    // frame the failure is in the log, and the old scene is still active.
    runtime.LoadScene("Missing");
    runtime.RunFrame(0.02);
    EXPECT_EQ(runtime.GetActiveScene().GetName(), "Good");
    EXPECT_NE(log.Text().find("scenes/Missing.json: no such file"), std::string::npos)
        << log.Text();
}

}  // namespace
}  // namespace Engine::Testing
