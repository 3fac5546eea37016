#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// The invitation to sign up that a player without an online account sees after the level the
// menu names: play on, or register.
class MessageToSignUpManager : public Engine::Component {
public:
    static void Register(Engine::ComponentRegistry& registry);

    void OpenNextRace();
    void OpenCreatePlayer();
};

}  // namespace Orbvale
