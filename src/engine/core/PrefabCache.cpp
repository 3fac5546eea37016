/*
 * Caches templates in two maps by path: definitions as read from JSON, and prefabs that also
 * passed a trial build. Load gets its definition through LoadDefinition, so a file that a scene
 * included earlier is not read again.
 */
#include "engine/core/PrefabCache.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneLoadError.h"

namespace Engine {

std::shared_ptr<const PrefabDefinition> PrefabCache::LoadDefinition(std::string_view path) {
    if (const auto found = definitions.find(path); found != definitions.end()) return found->second;
    const std::string file = "prefabs/" + std::string(path) + ".json";
    if (path.empty()) throw SceneLoadError({file}, "a template path cannot be empty");
    auto definition = std::make_shared<PrefabDefinition>();
    definition->path = path;
    definition->root = ReadObjectDefinition(ReadContentJson(runtime->GetContent(), file), file, "",
                                            runtime->GetRegistry());
    // Reached only after a successful read, so a failed path is tried again next time.
    definitions.emplace(std::string(path), definition);
    return definition;
}

Prefab PrefabCache::Load(std::string_view path) {
    if (const auto found = checked.find(path); found != checked.end()) return found->second;
    Prefab prefab(LoadDefinition(path));
    // Entered before the trial build, so a template that names itself does not recurse.
    const auto entry = checked.emplace(std::string(path), prefab).first;
    try {
        Scene& scene = runtime->GetActiveScene();
        SceneBuilder(scene, scene).Build({&prefab.GetDefinition().root});
    } catch (...) {
        // Without this, the next Load of the path would return the prefab whose build failed.
        checked.erase(entry);
        throw;
    }
    return prefab;
}

}  // namespace Engine
