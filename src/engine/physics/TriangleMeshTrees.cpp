/*
 * Keeps each built tree beside a copy of the triangles and scale it was built from, in a multimap
 * keyed by a hash of the triangle bytes.
 */
#include "engine/physics/TriangleMeshTrees.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

#include <cstring>
#include <string_view>

namespace Engine {

namespace {

template <class T>
std::string_view BytesOf(const std::vector<T>& values) {
    return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)};
}

}  // namespace

TriangleMeshTrees::TriangleMeshTrees() = default;

TriangleMeshTrees::~TriangleMeshTrees() = default;

btOptimizedBvh& TriangleMeshTrees::Find(
    const Mesh& mesh, Vector3 scale,
    const std::function<std::unique_ptr<btOptimizedBvh>()>& build) {
    const std::hash<std::string_view> hash;
    // The scale is not part of the key, so one mesh at two scales shares a key and the comparison
    // below tells them apart.
    const std::size_t key = hash(BytesOf(mesh.positions)) ^ (hash(BytesOf(mesh.indices)) << 1);
    // Bit for bit: a tree built from other bits (even -0 for 0) is not taken for it.
    const auto [first, last] = trees.equal_range(key);
    for (auto found = first; found != last; ++found) {
        const Tree& tree = found->second;
        if (BytesOf(mesh.positions) == BytesOf(tree.positions) &&
            BytesOf(mesh.indices) == BytesOf(tree.indices) &&
            std::memcmp(&scale, &tree.scale, sizeof(Vector3)) == 0)
            return *tree.tree;
    }
    // If the build throws, nothing is stored. The tree is held by pointer, so the returned
    // reference survives later insertions.
    return *trees.emplace(key, Tree{mesh.positions, mesh.indices, scale, build()})->second.tree;
}

}  // namespace Engine
