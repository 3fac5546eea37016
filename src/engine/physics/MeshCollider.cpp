#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/TriangleMeshTrees.h"

#include <btBulletCollisionCommon.h>
#include <climits>
#include <spdlog/spdlog.h>

namespace Engine {

namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "Bullet reads the positions in place");

// Bullet reads the mesh where it lies; the shape keeps it alive.
struct MeshTriangles {
    MeshTriangles(std::shared_ptr<const Mesh> source, Vector3 scale)
        : mesh(std::move(source)),
          triangles(static_cast<int>(mesh->GetTriangleCount()),
                    reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())),
                    3 * static_cast<int>(sizeof(std::uint32_t)),
                    static_cast<int>(mesh->positions.size()),
                    const_cast<btScalar*>(&mesh->positions.front().x),
                    static_cast<int>(sizeof(Vector3))) {
        triangles.setScaling(ToBullet(glm::abs(scale)));
    }

    std::shared_ptr<const Mesh> mesh;
    btTriangleIndexVertexArray triangles;
};

class TriangleMeshShape final : private MeshTriangles, public btBvhTriangleMeshShape {
public:
    // Builds its own tree unless `trees` holds one for these triangles.
    TriangleMeshShape(std::shared_ptr<const Mesh> source, Vector3 scale, TriangleMeshTrees* trees)
        : MeshTriangles(std::move(source), scale),
          btBvhTriangleMeshShape(&triangles, true, trees == nullptr) {
        if (!trees) return;
        // What building its own would do, with the tree kept outside the shape.
        btOptimizedBvh& tree = trees->Find(*mesh, scale, [this] {
            auto built = std::make_unique<btOptimizedBvh>();
            built->build(&triangles, true, getLocalAabbMin(), getLocalAabbMax());
            return built;
        });
        setOptimizedBvh(&tree, triangles.getScaling());
    }
};

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale) const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const std::shared_ptr<const Mesh> mesh = filter ? filter->GetMesh() : nullptr;
    if (!mesh || mesh->GetTriangleCount() == 0 || mesh->positions.size() > INT_MAX ||
        mesh->indices.size() > INT_MAX) {
        spdlog::error(
            "scene \"{}\": object \"{}\": the mesh collider has no mesh to collide "
            "with (a MeshFilter with a mesh on the same object)",
            GetScene().GetName(), GetGameObject().GetName());
        return nullptr;
    }
    return std::make_unique<TriangleMeshShape>(mesh, scale,
                                               GetRuntime().FindService<TriangleMeshTrees>());
}

float MeshCollider::GetInnerRadius(Vector3) const {
    // A surface has no inside; kinematic bodies, the only ones a mesh can shape, are not swept.
    return 0.0f;
}

}  // namespace Engine
