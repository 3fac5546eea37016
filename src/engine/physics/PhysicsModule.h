#pragma once

namespace Engine {

class Runtime;

// Gives every scene loaded from now on a physics world and lets scene files declare Rigidbody,
// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider (with MeshFilter) and TriggerLogger
// with their fields. Call once, before the first scene loads.
void RegisterPhysics(Runtime& runtime);

}  // namespace Engine
