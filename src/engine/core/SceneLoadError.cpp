/*
 * Builds the one-line message of a scene load error from its location and problem.
 */
#include "engine/core/SceneLoadError.h"

#include <utility>

namespace Engine {

namespace {

std::string Compose(const ContentLocation& at, const std::string& problem) {
    std::string message = at.file;
    if (!at.object.empty()) message += ": object \"" + at.object + "\"";
    if (!at.component.empty()) message += ": component \"" + at.component + "\"";
    if (!at.field.empty()) message += ": field \"" + at.field + "\"";
    return message + ": " + problem;
}

}  // namespace

// The base class is initialised first, so Compose reads both parameters before they are moved into
// the members.
SceneLoadError::SceneLoadError(ContentLocation location, std::string problem)
    : std::runtime_error(Compose(location, problem)),
      location(std::move(location)),
      problem(std::move(problem)) {}

}  // namespace Engine
