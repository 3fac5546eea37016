#pragma once

#include "engine/core/Prefab.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Runtime;
struct PrefabDefinition;

// Templates by path under content/prefabs/, read once per run.
class PrefabCache {
public:
    explicit PrefabCache(Runtime& runtime) : runtime(&runtime) {}

    // The definition only, for files that a scene includes: their references may point into
    // the including scene, so they are checked with it.
    std::shared_ptr<const PrefabDefinition> LoadDefinition(std::string_view path);
    // A template that can be instantiated on its own; the first load builds it once, unused,
    // so a bad field value is reported when the template is named, not when it is first used.
    Prefab Load(std::string_view path);

private:
    Runtime* runtime;
    std::map<std::string, std::shared_ptr<const PrefabDefinition>, std::less<>> definitions;
    std::map<std::string, Prefab, std::less<>> checked;
};

}  // namespace Engine
