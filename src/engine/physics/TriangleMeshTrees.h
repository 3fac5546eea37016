#pragma once

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class btOptimizedBvh;

namespace Engine {

// The collision trees of the triangle meshes built so far, for a process that loads the same
// levels again and again (the verifier). A mesh collider whose triangles and scale are those of
// one built before takes its tree instead of sorting the triangles anew; the tree is the same
// either way, and so is every contact. It holds each tree until it goes, so it is a runtime
// service only where levels repeat (Runtime::AddService); without it every collider builds its
// own. It outlives the scenes, whose shapes point into it.
class TriangleMeshTrees {
public:
    TriangleMeshTrees();
    TriangleMeshTrees(const TriangleMeshTrees&) = delete;
    TriangleMeshTrees& operator=(const TriangleMeshTrees&) = delete;
    ~TriangleMeshTrees();

    // The tree of these triangles at this scale; `build` makes it the first time.
    btOptimizedBvh& Find(const Mesh& mesh, Vector3 scale,
                         const std::function<std::unique_ptr<btOptimizedBvh>()>& build);
    std::size_t GetTreeCount() const { return trees.size(); }

private:
    struct Tree {
        std::vector<Vector3> positions;
        std::vector<std::uint32_t> indices;
        Vector3 scale;
        std::unique_ptr<btOptimizedBvh> tree;
    };

    std::unordered_multimap<std::size_t, Tree> trees;
};

}  // namespace Engine
