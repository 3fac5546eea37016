// The cost of one fixed step of the engine (physics, contact and trigger reports, component
// callbacks) for a ball rolling round a generated ring of tube with trigger gates across it,
// beside a bare Bullet world holding the same shapes and stepped the same way.

#include "engine/core/MeshGenerator.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using Engine::Vector3;

// The course: a closed ring of tube, 104 × 24 × 2 = 4992 triangles.
constexpr int RingPoints = 104;
constexpr float RingRadius = 20.0f;
constexpr float TubeRadius = 2.0f;
constexpr int TubeSides = 24;
constexpr float BallRadius = 0.5f;
constexpr float BallMass = 1.0f;
constexpr float Friction = 0.5f;
// Half the edge of a gate's cube. It must exceed TubeRadius so that a gate spans the whole
// cross-section: 2.5 against 2 leaves the ball no way round it.
constexpr float GateHalfSize = 2.5f;
constexpr int Gates = 3;
// The ball is pushed along the ring until it rolls this fast.
constexpr float PushForce = 5.0f;
constexpr float CruiseSpeed = 10.0f;
// Steps run before measuring, so that the ball is under way.
constexpr int WarmUpSteps = 200;
constexpr float Step = Engine::Time::FixedDeltaTime;

// The path lies in the plane y = 0: point 0 is (20, 0, 0) and point 26, a quarter turn on, is (0,
// 0, 20). The first point is not repeated at the end, because `closed` joins the last one back to
// it.
Engine::MeshDescription Ring() {
    Engine::MeshDescription ring;
    ring.shape = Engine::MeshShape::Tube;
    ring.closed = true;
    ring.radius = TubeRadius;
    ring.sides = TubeSides;
    for (int i = 0; i < RingPoints; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / RingPoints;
        ring.path.push_back({RingRadius * std::cos(angle), 0.0f, RingRadius * std::sin(angle)});
    }
    return ring;
}

// The half added to the gate number keeps the gates clear of the ball's start at angle 0: three
// gates stand at 60, 180 and 300 degrees.
Vector3 GatePosition(int gate) {
    const float angle = glm::two_pi<float>() * (static_cast<float>(gate) + 0.5f) / Gates;
    return {RingRadius * std::cos(angle), 0.0f, RingRadius * std::sin(angle)};
}

// The height is -2 + 0.5 + 0.01 = -1.49, so the ball's underside starts at -1.99, just above the
// tube's nominal bottom at -2 and not sunk into it.
const Vector3 BallStart{RingRadius, -TubeRadius + BallRadius + 0.01f, 0.0f};

// The push for a ball at `position` moving at `speed`: along the ring, while below cruise speed.
Vector3 Push(Vector3 position, float speed) {
    if (speed >= CruiseSpeed) return Engine::ZeroVector;
    // The cross product drops the height of `position`, so the push is level. At the start, (20,
    // -1.49, 0), it gives (0, 0, -5), towards the gate at 300 degrees. A position on the ring's
    // axis would have no direction, but the tube keeps the ball far from it.
    return PushForce * Engine::Normalized(glm::cross(Engine::UpVector, position));
}

class RingPusher : public Engine::Component {
public:
    // Looked up once, so that the measured steps don't pay for the search. The object must carry a
    // Rigidbody, as the scene's Ball does.
    void Awake() override { body = GetComponent<Engine::Rigidbody>(); }
    void FixedUpdate() override {
        body->AddForce(Push(GetTransform().GetPosition(), glm::length(body->GetVelocity())));
    }

private:
    Engine::Rigidbody* body = nullptr;
};

class GateCounter : public Engine::Component {
public:
    // One total for all the gates. Being static it outlives each runtime, so EngineStep has to
    // zero it.
    static inline long entries = 0;
    void OnTriggerEnter(Engine::Collider&) override { ++entries; }
};

nlohmann::json ToJson(Vector3 v) {
    return {v.x, v.y, v.z};
}

// The course as a scene file, in a content folder of its own.
std::filesystem::path WriteScene() {
    // Only the path is taken from Ring() as it stands. The shape and `closed` are written out
    // again below, so a change to them in Ring() must be made there too, or the two benchmarks
    // roll over different courses.
    const Engine::MeshDescription ring = Ring();
    nlohmann::json path = nlohmann::json::array();
    for (const Vector3& point : ring.path) path.push_back(ToJson(point));
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Tube"},
                       {"components",
                        {{{"type", "MeshFilter"},
                          {"mesh",
                           {{"shape", "tube"},
                            {"path", path},
                            {"closed", true},
                            {"radius", TubeRadius},
                            {"sides", TubeSides}}}},
                         {{"type", "MeshCollider"}, {"material", {{"friction", Friction}}}}}}});
    // The size here is the full edge, 2 × 2.5 = 5, where Bullet's box shape in BareBulletStep
    // takes the half.
    for (int gate = 0; gate < Gates; ++gate)
        objects.push_back({{"name", "Gate" + std::to_string(gate)},
                           {"position", ToJson(GatePosition(gate))},
                           {"components",
                            {{{"type", "BoxCollider"},
                              {"size", ToJson(Vector3{2.0f * GateHalfSize})},
                              {"isTrigger", true}},
                             {{"type", "GateCounter"}}}}});
    // Rolling at 10 with a radius of 0.5 means turning at 20 radians per second. The high limit
    // and the zero drag leave that spin alone, as the bare Bullet body does by default.
    objects.push_back({{"name", "Ball"},
                       {"position", ToJson(BallStart)},
                       {"components",
                        {{{"type", "SphereCollider"},
                          {"radius", BallRadius},
                          {"material", {{"friction", Friction}}}},
                         {{"type", "Rigidbody"},
                          {"mass", BallMass},
                          {"angularDrag", 0.0f},
                          {"maxAngularVelocity", 1000.0f}},
                         {{"type", "RingPusher"}}}}});
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "orbvale-engine-step";
    std::filesystem::create_directories(folder / "scenes");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the runtime loads it.
    std::ofstream(folder / "scenes" / "EngineStep.json") << nlohmann::json{{"objects", objects}};
    return folder;
}

void EngineStep(benchmark::State& state) {
    const std::filesystem::path content = WriteScene();
    Engine::Runtime runtime(Engine::RuntimeOptions{content, std::nullopt});
    Engine::RegisterPhysics(runtime);
    // Both names must be registered before the scene loads, since its objects refer to these
    // components by them.
    runtime.GetRegistry().Add<RingPusher>("RingPusher");
    runtime.GetRegistry().Add<GateCounter>("GateCounter");
    runtime.LoadSceneNow("EngineStep");
    for (int i = 0; i < WarmUpSteps; ++i) runtime.RunFrame(Step);
    // Entries during the warm-up are dropped, so the counter covers the measured steps alone.
    GateCounter::entries = 0;
    for (auto _ : state) runtime.RunFrame(Step);
    state.counters["gate_entries"] = static_cast<double>(GateCounter::entries);
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(content);
}

// The same course in Bullet alone: the mesh, the gates as objects without contact response, the
// ball, the same push, one stepSimulation(step, 0) per step.
void BareBulletStep(benchmark::State& state) {
    const Engine::Mesh mesh = Engine::GenerateMesh(Ring());
    // Bullet keeps these pointers and copies nothing, so `mesh` must outlive the shape. The casts
    // only satisfy its non-const interface. The strides are 12 bytes per triangle and one Vector3
    // per vertex.
    btTriangleIndexVertexArray triangles(
        static_cast<int>(mesh.GetTriangleCount()),
        reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh.indices.data())),
        3 * sizeof(std::uint32_t), static_cast<int>(mesh.positions.size()),
        const_cast<btScalar*>(&mesh.positions.front().x), sizeof(Vector3));
    btBvhTriangleMeshShape tubeShape(&triangles, true);
    btBoxShape gateShape(btVector3(GateHalfSize, GateHalfSize, GateHalfSize));
    btSphereShape ballShape(BallRadius);

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));

    btCollisionObject tube;
    tube.setCollisionShape(&tubeShape);
    tube.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    tube.setFriction(Friction);
    // Static objects collide with everything but other static ones, so the tube and the gates
    // crossing it form no pairs.
    world.addCollisionObject(&tube, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    std::vector<std::unique_ptr<btCollisionObject>> gates;
    for (int gate = 0; gate < Gates; ++gate) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&gateShape);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        const Vector3 at = GatePosition(gate);
        // Placed before it is added, because the world works out an object's bounds on adding it.
        object->getWorldTransform().setOrigin(btVector3(at.x, at.y, at.z));
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        gates.push_back(std::move(object));
    }
    btVector3 inertia;
    // For this solid sphere it is 0.4 × 1 × 0.5² = 0.1 about each axis. Left at zero, the ball
    // would slide without ever turning.
    ballShape.calculateLocalInertia(BallMass, inertia);
    btRigidBody ball(
        btRigidBody::btRigidBodyConstructionInfo(BallMass, nullptr, &ballShape, inertia));
    ball.getWorldTransform().setOrigin(btVector3(BallStart.x, BallStart.y, BallStart.z));
    ball.setFriction(Friction);
    world.addRigidBody(&ball);

    const auto step = [&] {
        const btVector3& at = ball.getWorldTransform().getOrigin();
        const Vector3 push = Push({at.x(), at.y(), at.z()}, ball.getLinearVelocity().length());
        // Bullet clears forces after a step, so the push is applied anew each time.
        ball.applyCentralForce(btVector3(push.x, push.y, push.z));
        // With 0 substeps Bullet advances by exactly the time given, in one step, with no
        // accumulator or interpolation.
        world.stepSimulation(Step, 0, Step);
    };
    for (int i = 0; i < WarmUpSteps; ++i) step();
    for (auto _ : state) step();
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The ball and gates are declared after the world and so destroyed before it; they are taken
    // out first so that its destructor meets no dangling pointers.
    world.removeRigidBody(&ball);
    for (const auto& gate : gates) world.removeCollisionObject(gate.get());
    world.removeCollisionObject(&tube);
}

// No iteration count is fixed, so the library may call each function several times with growing
// counts, and each call builds and warms up its course afresh outside the timing.
BENCHMARK(EngineStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
