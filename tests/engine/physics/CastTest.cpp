/*
 * Checks rays, sphere sweeps and overlap tests against a scene with known positions. The fixture
 * loads the scene, and helpers turn hits and colliders into object names, so expectations read as
 * lists of names in the order the query gave them. The cases vary layer mask, trigger handling and
 * distance, and compare hit points and normals with values worked out from the shapes.
 */
#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <optional>

namespace Engine::Testing {
namespace {

// Along +z from the origin: a trigger at 1.5, a box on the ignored layer 2 at 2.5, a box on
// layer 0 at 4.5, a box on layer 5 at 9.5 (the near faces of unit boxes).
class CastTest : public PhysicsTest {
protected:
    CastTest() { Load("Queries"); }

    std::string NameOf(const Collider* collider) {
        // A null collider gets a name of its own, so a miss can stand in the same table as the
        // hits.
        return collider ? collider->GetGameObject().GetName() : "nothing";
    }
    std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const RaycastHit& hit : hits) names.push_back(NameOf(hit.collider));
        return names;
    }
    std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (const Collider* collider : colliders) names.push_back(NameOf(collider));
        return names;
    }
};

constexpr auto Collide = QueryTriggerInteraction::Collide;
constexpr auto Ignore = QueryTriggerInteraction::Ignore;

TEST_F(CastTest, RaycastHonoursMasksAndTriggers) {
    struct Case {
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected;
        float distance;
    };
    // Each row takes away what hid the next box: ignoring triggers uncovers Near at 4.5, adding
    // the ignored layer brings in Hidden at 2.5, and a mask of layer 5 alone leaves Far at 9.5.
    // Nothing is on layer 7.
    const Case cases[] = {
        {DefaultRaycastLayers, Collide, "Sensor", 1.5f},
        {DefaultRaycastLayers, Ignore, "Near", 4.5f},
        {AllLayers, Ignore, "Hidden", 2.5f},
        {1u << 5, Ignore, "Far", 9.5f},
        {1u << 7, Collide, "nothing", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The direction has length 3 on purpose: distances must come back in world units, so
        // Sensor is at 1.5 and not at 0.5.
        const std::optional<RaycastHit> hit = Physics::Raycast(
            ActiveScene(), ZeroVector, {0.0f, 0.0f, 3.0f}, 50.0f, c.mask, c.triggers);
        EXPECT_EQ(NameOf(hit ? hit->collider : nullptr), c.expected);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-4f);
        // The ray travels along +z and meets near faces, whose normals point back at it.
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    }
    EXPECT_FALSE(Physics::Raycast(ActiveScene(), ZeroVector, {0.0f, 0.0f, 1.0f}, 4.0f,
                                  DefaultRaycastLayers, Ignore))
        << "Near lies beyond the distance";
    // A zero direction gives no hit instead of a division by zero length.
    EXPECT_FALSE(Physics::Raycast(ActiveScene(), ZeroVector, ZeroVector));
}

TEST_F(CastTest, AllHitsComeNearestFirst) {
    // The defaults include triggers but leave out the ignored layer, hence Sensor without Hidden.
    EXPECT_EQ(Names(Physics::RaycastAll(ActiveScene(), ZeroVector, {0.0f, 0.0f, 1.0f})),
              (std::vector<std::string>{"Sensor", "Near", "Far"}));
    EXPECT_EQ(Names(Physics::RaycastAll(ActiveScene(), ZeroVector, {0.0f, 0.0f, 1.0f}, 50.0f,
                                        AllLayers, Ignore)),
              (std::vector<std::string>{"Hidden", "Near", "Far"}));

    const std::vector<RaycastHit> swept = Physics::SphereCastAll(
        ActiveScene(), ZeroVector, 0.25f, {0.0f, 0.0f, 1.0f}, 15.0f, AllLayers, Collide);
    EXPECT_EQ(Names(swept), (std::vector<std::string>{"Sensor", "Hidden", "Near", "Far"}));
    const float faces[] = {1.5f, 2.5f, 4.5f, 9.5f};
    for (std::size_t i = 0; i < swept.size(); ++i) {
        // The distance is how far the centre travels, so it ends one radius before the face: 1.5 -
        // 0.25 = 1.25 for Sensor. The hit point lies on the face itself.
        EXPECT_NEAR(swept[i].distance, faces[i] - 0.25f, 0.01f);
        EXPECT_NEAR(swept[i].point.z, faces[i], 0.01f);
    }
}

// A sphere finds what a ray along its centre misses: the top edge of Near, 0.1 below the path.
// Bullet rounds a box's edges by its collision margin.
TEST_F(CastTest, SphereCastIsAsWideAsItsSphere) {
    constexpr float margin = 0.04f;
    constexpr float radius = 0.25f;
    const Vector3 origin{0.0f, 0.6f, 0.0f};
    EXPECT_FALSE(Physics::Raycast(ActiveScene(), origin, {0.0f, 0.0f, 1.0f}, 15.0f,
                                  DefaultRaycastLayers, Ignore));
    const std::optional<RaycastHit> hit = Physics::SphereCast(
        ActiveScene(), origin, radius, {0.0f, 0.0f, 1.0f}, 15.0f, DefaultRaycastLayers, Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit->collider), "Near");
    // The edge of the box's core, drawn in by the margin from the top at 0.5 and the near face at
    // 4.5: y = 0.46, z = 4.54.
    const Vector3 edge{0.0f, 0.5f - margin, 4.5f + margin};
    const float above = origin.y - edge.y;
    const float reach = radius + margin;
    // At contact the centre is radius + margin = 0.29 from the core edge and 0.14 above it, so it
    // is sqrt(0.29² - 0.14²) = 0.254 short of it in z, a distance of about 4.286.
    EXPECT_NEAR(hit->distance, edge.z - std::sqrt(reach * reach - above * above), 1e-3f);
    // The point lies one margin from the core edge towards the sphere's centre: 0.46 + 0.04 * 0.14
    // / 0.29 = 0.479.
    EXPECT_NEAR(hit->point.y, edge.y + margin * above / reach, 1e-3f);
}

TEST_F(CastTest, OverlapTestsHonourMasksAndTriggers) {
    struct Case {
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {DefaultRaycastLayers, Collide, {"Sensor"}},
        {AllLayers, Collide, {"Sensor", "Hidden"}},
        {AllLayers, Ignore, {"Hidden"}},
    };
    for (const Case& c : cases) {
        // The sphere spans z 1.9 to 3.1, which reaches Sensor (1.5 to 2.5) and Hidden (2.5 to 3.5)
        // but not Near.
        std::vector<std::string> found = Names(
            Physics::OverlapSphere(ActiveScene(), {0.0f, 0.0f, 2.5f}, 0.6f, c.mask, c.triggers));
        // Overlaps have no nearest-first order to rely on, so both lists are sorted before they
        // are compared.
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
    // The sizes are half extents: the box spans z 5.4 to 8.6 and overlaps the last 0.1 of Near,
    // which ends at 5.5. Far starts at 9.5.
    EXPECT_EQ(Names(Physics::OverlapBox(ActiveScene(), {0.0f, 0.0f, 7.0f}, {0.5f, 0.5f, 1.6f})),
              (std::vector<std::string>{"Near"}));
    EXPECT_TRUE(Physics::OverlapSphere(ActiveScene(), {0.0f, 0.0f, 7.0f}, 0.5f).empty());
}

TEST_F(CastTest, HitsNameThePartOfABodyAndTheMeshSurface) {
    const Vector3 down{0.0f, -1.0f, 0.0f};
    const std::optional<RaycastHit> box =
        Physics::Raycast(ActiveScene(), {-2.0f, 5.0f, 20.0f}, down);
    const std::optional<RaycastHit> sphere =
        Physics::Raycast(ActiveScene(), {2.0f, 5.0f, 20.0f}, down);
    ASSERT_TRUE(box && sphere);
    // Both shapes belong to one body, so the hit has to name the collider that was struck and not
    // just the body.
    EXPECT_EQ(box->collider, &Get<BoxCollider>("Pair"));
    EXPECT_EQ(sphere->collider, &Get<SphereCollider>("Pair"));
    EXPECT_EQ(sphere->GetRigidbody(), &Get<Rigidbody>("Pair"));
    EXPECT_NEAR(sphere->distance, 4.5f, 1e-3f);

    // Inside the half-pipe along y = -10 of radius 2, whose bottom facet spans 180 / 11 degrees.
    const std::optional<RaycastHit> pipe =
        Physics::Raycast(ActiveScene(), {0.0f, -9.0f, 0.0f}, down);
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->collider, &Get<MeshCollider>("Pipe"));
    // The middle of a flat facet lies nearer the axis than the circle does: 2 * cos(8.18 degrees)
    // = 1.9796, so y is -11.9796 where a round pipe would give -12.
    EXPECT_NEAR(pipe->point.y, -10.0f - 2.0f * std::cos(glm::radians(90.0f / 11.0f)), 1e-4f);
    EXPECT_NEAR(pipe->normal.y, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace Engine::Testing
