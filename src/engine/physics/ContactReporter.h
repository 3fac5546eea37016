#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

class btDispatcher;

namespace Engine {

class Collider;

// Turns each step's contact manifolds into enter, stay and exit callbacks by comparing the
// touching collider pairs with those of the step before. A pair with a trigger gives trigger
// callbacks; the others give collision callbacks with their contacts. The order is fixed, as
// replays need: first every pair that ended, in the order of the step before, then every current
// pair in Bullet's manifold order; each pair tells its first collider's object, then its
// second's. A pair ends without callbacks when one of its colliders leaves physics.
class ContactReporter {
public:
    // After a physics step: reads its manifolds and calls the callbacks.
    void Report(btDispatcher& dispatcher);
    // The collider left physics.
    void Forget(const Collider& collider);

private:
    // Copied out of the manifolds before any callback runs: a callback may remove objects from
    // the Bullet world, which frees their manifolds.
    struct RawContact {
        Vector3 onFirst;
        Vector3 onSecond;
        Vector3 normalTowardsFirst;
        float distance;
        float impulse;
    };
    struct Pair {
        Collider* first;
        Collider* second;
        bool trigger;
        std::size_t contactsBegin;
        std::size_t contactsEnd;
    };
    // Either order of the two colliders is the same pair.
    using Key = std::tuple<std::uintptr_t, std::uintptr_t, bool>;

    static Key KeyOf(const Pair& pair);
    static bool InPhysics(const Pair& pair);
    void Collect(btDispatcher& dispatcher);
    void Ended(const Pair& pair);
    void Continued(const Pair& pair, bool began);
    // Fills `collision` as one side of the pair sees it.
    void Describe(const Pair& pair, bool forFirst, bool withContacts);

    std::vector<Pair> previous;
    std::vector<Key> previousKeys;  // sorted
    std::vector<Pair> current;
    std::vector<Key> currentKeys;  // sorted
    std::vector<RawContact> contacts;
    Collision collision;
    bool reporting = false;
};

}  // namespace Engine
