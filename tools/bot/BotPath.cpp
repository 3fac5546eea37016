/*
 * Turns the children of a scene's path object into the way points a bot follows. Each child gives
 * its position, and its name carries the options, as in "Waypoint coast max 4.5". Faulty names are
 * refused with an error, so a typing mistake cannot pass as a plain way point.
 */
#include "BotPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace Orbvale::Bot {

namespace {

float ParseSpeed(const std::string& word) {
    float speed = 0.0f;
    // Comparing the end refuses trailing characters as in "3x"; the finite check is needed because
    // from_chars also accepts "inf" and "nan".
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), speed);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(speed) ||
        speed <= 0.0f)
        throw std::invalid_argument("\"max\" needs a positive speed, got \"" + word + "\"");
    return speed;
}

}  // namespace

Waypoint ParseWaypoint(const std::string& name, Engine::Vector3 position) {
    std::istringstream words(name);
    std::string word;
    if (!(words >> word) || word != "Waypoint")
        throw std::invalid_argument("a way point's name starts with \"Waypoint\", got \"" + name +
                                    "\"");
    Waypoint waypoint;
    waypoint.position = position;
    while (words >> word) {
        if (word == "coast") {
            waypoint.coast = true;
        } else if (word == "max") {
            std::string speed;
            // When "max" is the last word, nothing is read, and the empty word makes ParseSpeed
            // throw.
            words >> speed;
            waypoint.maxSpeed = ParseSpeed(speed);
        } else {
            throw std::invalid_argument("\"" + name + "\": unknown word \"" + word + "\"");
        }
    }
    return waypoint;
}

std::vector<Waypoint> ReadBotPath(const Engine::Scene& scene) {
    const Engine::GameObject* path = scene.FindObjectIncludingInactive(PathObjectName);
    if (!path)
        throw std::runtime_error("the scene " + scene.GetName() + " has no " + PathObjectName);
    std::vector<Waypoint> waypoints;
    const Engine::Transform& parent = path->GetTransform();
    // The order of the children is the order of the path.
    for (std::size_t index = 0; index < parent.GetChildCount(); ++index) {
        const Engine::Transform& child = parent.GetChild(index);
        try {
            waypoints.push_back(
                ParseWaypoint(child.GetGameObject().GetName(), child.GetPosition()));
        } catch (const std::invalid_argument& error) {
            // Adds the scene and the path object to the message, which ParseWaypoint does not
            // know.
            throw std::runtime_error(scene.GetName() + ": " + PathObjectName + ": " + error.what());
        }
    }
    // Autopilot::Steer takes the size minus one as its last index, which would wrap around on an
    // empty path.
    if (waypoints.empty())
        throw std::runtime_error(scene.GetName() + ": " + PathObjectName + " has no way points");
    return waypoints;
}

}  // namespace Orbvale::Bot
