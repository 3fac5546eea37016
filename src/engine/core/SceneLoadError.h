#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

// Where in the content a problem lies; empty parts do not apply.
struct ContentLocation {
    ContentLocation(std::string file, std::string object = {}, std::string component = {},
                    std::string field = {})
        : file(std::move(file)),
          object(std::move(object)),
          component(std::move(component)),
          field(std::move(field)) {}

    std::string file;       // path under the content folder ("scenes/Level1.json")
    std::string object;     // object path within the file ("LevelBase/HUD")
    std::string component;  // component type
    std::string field;      // field name, or the object's own key ("position")
};

// A scene file, template or field value that cannot be used. The message names the file, the
// object, the component and the field where they apply:
//   scenes/Level1.json: object "Ball": component "Rigidbody": field "mass": expected a number, got
//   "x"
class SceneLoadError : public std::runtime_error {
public:
    SceneLoadError(ContentLocation location, std::string problem);

    const ContentLocation& GetLocation() const { return location; }
    const std::string& GetProblem() const { return problem; }

private:
    ContentLocation location;
    std::string problem;
};

}  // namespace Engine
