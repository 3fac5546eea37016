#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// The transport and the screens that talk to the leaderboard: registration, the sign-up invitation,
// the guard of the leaderboard level list and the top-score lists with their rows and month picker.
void RegisterOnlineComponents(Engine::ComponentRegistry& registry);

}  // namespace Orbvale
