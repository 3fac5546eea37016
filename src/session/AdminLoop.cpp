#include "session/AdminLoop.h"

#include "engine/core/ComponentRegistry.h"

namespace Orbvale {

void AdminLoop::Register(Engine::ComponentRegistry& registry) {
    registry.Add<AdminLoop>("AdminLoop");
}

}  // namespace Orbvale
