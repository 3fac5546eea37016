/*
 * Writes small JSON scenes to disk and loads them through a real runtime to check how component
 * fields are read. A bad value must end in an error that says where it stands, and good values
 * must come back from the components' getters. The fixture makes the folder, hands it to the
 * runtime and registers physics before a test body runs. A test then writes a scene and loads it
 * by the same name.
 */
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoadError.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace Engine::Testing {
namespace {

// Scenes written for one test into a folder of their own.
class SceneFieldTest : public ::testing::Test {
protected:
    SceneFieldTest() : folder(MakeFolder()), runtime(RuntimeOptions{folder, std::nullopt}) {
        RegisterPhysics(runtime);
    }
    // The destructor's body runs before the members are destroyed, so the files go while the
    // runtime is still alive. The runtime can't count on them when it shuts down.
    ~SceneFieldTest() override { std::filesystem::remove_all(folder); }

    // `components` is pasted in as raw JSON and must be the whole array, brackets included.
    // Writing the same name again replaces the scene. The stream is a temporary, closed at the end
    // of the statement, so the file is complete before a load reads it.
    void Write(const std::string& scene, const std::string& components) {
        std::ofstream(folder / "scenes" / (scene + ".json"))
            << R"({"objects": [{"name": "Thing", "components": )" << components << "}]}";
    }

    // Static because the constructor calls it before any member exists. The random number in the
    // name keeps test processes that run side by side out of each other's files.
    static std::filesystem::path MakeFolder() {
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() /
            ("orbvale-physics-fields-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(made / "scenes");
        return made;
    }

    // Must stay declared before the runtime: members are built in the order of declaration, and
    // the runtime's options are made from this path.
    std::filesystem::path folder;
    Runtime runtime;
};

TEST_F(SceneFieldTest, BadValuesNameTheComponentAndField) {
    struct Case {
        const char* components;
        const char* component;
        const char* field;
        const char* problem;
    };
    // A mistake inside a nested value is reported against the outer field: a friction of -1 names
    // `material`, and the word friction shows up only in the problem text.
    const Case cases[] = {
        {R"([{"type": "Rigidbody", "mass": -1}])", "Rigidbody", "mass", "mass must be above 0"},
        {R"([{"type": "Rigidbody", "collisionDetection": "Fast"}])", "Rigidbody",
         "collisionDetection", "one of Discrete, Continuous"},
        {R"([{"type": "BoxCollider", "size": [1, 0, 1]}])", "BoxCollider", "size",
         "size must be above 0"},
        {R"([{"type": "SphereCollider", "material": {"friction": -1}}])", "SphereCollider",
         "material", "friction must be 0 or more"},
        {R"([{"type": "SphereCollider", "material": {"grip": 1}}])", "SphereCollider", "material",
         "unknown key \"grip\""},
        {R"([{"type": "MeshCollider", "isTrigger": true}])", "MeshCollider", "isTrigger",
         "cannot be a trigger"},
        {R"([{"type": "MeshFilter", "mesh": {"shape": "tube", "path": [[0, 0, 0]]}}])",
         "MeshFilter", "mesh", "needs at least 2 points"},
        {R"([{"type": "MeshFilter", "mesh": {"shape": "box", "radius": 1}}])", "MeshFilter", "mesh",
         "\"radius\" does not apply to a box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        Write("Bad", c.components);
        try {
            runtime.LoadSceneNow("Bad");
            // Reached only when the load did not throw. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& error) {
            EXPECT_EQ(error.GetLocation().file, "scenes/Bad.json");
            EXPECT_EQ(error.GetLocation().object, "Thing");
            EXPECT_EQ(error.GetLocation().component, c.component);
            EXPECT_EQ(error.GetLocation().field, c.field);
            // Only a part of the message has to match, so its wording around that part may change,
            // unlike the location, which is compared in full.
            EXPECT_NE(error.GetProblem().find(c.problem), std::string::npos) << error.what();
        }
    }
}

TEST_F(SceneFieldTest, FieldsReachTheComponents) {
    Write("Good", R"([
        {"type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.2, "isKinematic": true,
         "collisionDetection": "Continuous", "maxAngularVelocity": 50},
        {"type": "SphereCollider", "radius": 2, "center": [0, 1, 0], "isTrigger": true,
         "material": {"friction": 0.9, "bounciness": 0.4}},
        {"type": "CapsuleCollider", "radius": 0.2, "height": 3, "direction": "X"}])");
    runtime.LoadSceneNow("Good");
    GameObject& thing = *runtime.GetActiveScene().FindObject("Thing");
    const Rigidbody& body = *thing.GetComponent<Rigidbody>();
    EXPECT_EQ(body.GetMass(), 3.0f);
    EXPECT_EQ(body.GetDrag(), 0.5f);
    EXPECT_EQ(body.GetAngularDrag(), 0.2f);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.GetCollisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(body.GetMaxAngularVelocity(), 50.0f);
    const SphereCollider& sphere = *thing.GetComponent<SphereCollider>();
    EXPECT_EQ(sphere.GetRadius(), 2.0f);
    EXPECT_EQ(sphere.GetCenter(), (Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(sphere.IsTrigger());
    EXPECT_EQ(sphere.GetMaterial(), (PhysicMaterial{0.9f, 0.4f}));
    EXPECT_EQ(sphere.GetAttachedRigidbody(), &body);
    const CapsuleCollider& capsule = *thing.GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.GetDirection(), CapsuleDirection::X);
    // Only the capsule is listed. The sphere is a trigger and is left out here, even though its
    // attached body is this one.
    EXPECT_EQ(body.GetColliders(), (std::vector<Collider*>{thing.GetComponent<CapsuleCollider>()}));
}

}  // namespace
}  // namespace Engine::Testing
