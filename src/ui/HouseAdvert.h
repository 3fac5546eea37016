#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Engine {
class ComponentRegistry;
class Image;
class Text;
}  // namespace Engine

namespace Orbvale {

class HouseAdvertService;

// One house advert on screen: a level of the game with its picture and name, and the seconds
// left, each advert the next level of the catalogue that the player has not finished yet.
class HouseAdvert : public Engine::Component {
public:
    Engine::Text* levelName = nullptr;
    Engine::Image* levelPicture = nullptr;
    Engine::Text* secondsLeft = nullptr;
    // The atlas of the levels' pictures, named by scene name.
    std::string levelSpriteAtlas;

    static void Register(Engine::ComponentRegistry& registry);

    // Shows the advert and reports to the service that it started and, after its time, that it
    // finished.
    void Show(HouseAdvertService& service);
    // The next advert shows the first level again, as after start-up.
    static void ResetRotation() { nextLevel = 0; }

    void Update() override;

private:
    Engine::Routine Run(HouseAdvertService& service);
    std::optional<std::size_t> NextLevelToShow();
    void ShowLevel(std::size_t index);

    static inline std::size_t nextLevel = 0;
    float shownSince = 0.0f;
    bool showing = false;
};

}  // namespace Orbvale
