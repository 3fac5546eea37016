/*
 * Compares the pairs touching after this step with those remembered from the last one and tells
 * both sides what changed. Report first copies everything it needs from Bullet, then runs the exit
 * callbacks, then enter and stay, and finally keeps the surviving pairs for the next step. Pairs
 * stay in manifold order for the callbacks, while separate sorted key lists serve the lookups.
 * Callbacks can take colliders out of physics, so this is checked again before each side is told.
 */
#include "engine/physics/ContactReporter.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionObjectOwner.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <string_view>

namespace Engine {

namespace {

// Every enabled component of the collider's object hears of it, unless the object is on its
// way out.
template <class Call>
void Tell(Collider& collider, std::string_view callback, Call&& call) {
    GameObject& object = collider.GetGameObject();
    // Checked for each call, since an earlier callback may have asked for the object's
    // destruction.
    if (object.IsDestroyRequested()) return;
    for (Component* component : object.GetComponents<Component>())
        if (component->IsActiveAndEnabled())
            InvokeGuarded(*component, callback, [&] { call(*component); });
}

}  // namespace

ContactReporter::Key ContactReporter::KeyOf(const Pair& pair) {
    const auto first = reinterpret_cast<std::uintptr_t>(pair.first);
    const auto second = reinterpret_cast<std::uintptr_t>(pair.second);
    // Ordering the addresses makes (A, B) and (B, A) equal. The trigger flag is part of the key,
    // so a pair whose collider becomes a trigger ends as a collision and begins as a trigger
    // contact.
    return {std::min(first, second), std::max(first, second), pair.trigger};
}

bool ContactReporter::InPhysics(const Pair& pair) {
    return pair.first->IsInPhysics() && pair.second->IsInPhysics();
}

void ContactReporter::Report(btDispatcher& dispatcher) {
    // Has to come before the first callback, while the manifolds are still intact.
    Collect(dispatcher);
    // Makes Forget leave the lists alone while the loops below walk them.
    reporting = true;
    for (const Pair& pair : previous)
        if (!std::binary_search(currentKeys.begin(), currentKeys.end(), KeyOf(pair))) Ended(pair);
    // A key missing from the step before means enter, otherwise stay. Addresses only serve the
    // search and never decide the order of callbacks.
    for (const Pair& pair : current)
        Continued(pair, !std::binary_search(previousKeys.begin(), previousKeys.end(), KeyOf(pair)));
    reporting = false;

    // Colliders that left physics during the callbacks are forgotten here.
    previous.clear();
    previousKeys.clear();
    for (const Pair& pair : current)
        if (InPhysics(pair)) {
            // The contact range copied along is stale once the next Collect clears the contacts;
            // exits don't read it.
            previous.push_back(pair);
            previousKeys.push_back(KeyOf(pair));
        }
    // The binary searches of the next step need sorted keys.
    std::sort(previousKeys.begin(), previousKeys.end());
}

void ContactReporter::Forget(const Collider& collider) {
    // Erasing now would invalidate the iterators in Report. The InPhysics checks skip such pairs,
    // and Report drops them when it rebuilds the lists.
    if (reporting) return;
    const auto involves = [&](const Pair& pair) {
        return pair.first == &collider || pair.second == &collider;
    };
    std::erase_if(previous, involves);
    const auto address = reinterpret_cast<std::uintptr_t>(&collider);
    // Removing entries keeps the rest in order, so no new sort is needed.
    std::erase_if(previousKeys, [&](const Key& key) {
        return std::get<0>(key) == address || std::get<1>(key) == address;
    });
}

void ContactReporter::Collect(btDispatcher& dispatcher) {
    current.clear();
    currentKeys.clear();
    contacts.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject& a = *manifold.getBody0();
        const btCollisionObject& b = *manifold.getBody1();
        const bool trigger = IsTrigger(a) || IsTrigger(b);
        // The pair keeps indices into the shared contact list, not pointers, because the list may
        // reallocate as it grows.
        const std::size_t begin = contacts.size();
        Collider* first = nullptr;
        Collider* second = nullptr;
        for (int c = 0; c < manifold.getNumContacts(); ++c) {
            const btManifoldPoint& point = manifold.getContactPoint(c);
            // Bullet also keeps points of shapes that are merely near each other. A manifold with
            // no point within the tolerance adds no pair.
            if (point.getDistance() > PhysicsWorld::ContactTolerance) continue;
            if (!first) {
                // Each manifold belongs to one pair of colliders (one part of a compound
                // shape each), so its first point names the pair.
                first = ColliderOf(a, point.m_index0);
                second = ColliderOf(b, point.m_index1);
            }
            // One point proves that a trigger is touched; its callbacks carry no contacts, so its
            // range stays empty.
            if (trigger) break;
            contacts.push_back({FromBullet(point.getPositionWorldOnA()),
                                FromBullet(point.getPositionWorldOnB()),
                                FromBullet(point.m_normalWorldOnB), point.getDistance(),
                                point.getAppliedImpulse()});
        }
        if (first && second) {
            current.push_back({first, second, trigger, begin, contacts.size()});
            currentKeys.push_back(KeyOf(current.back()));
        } else {
            // Drops the points copied for a pair without two colliders, so that they belong to no
            // one.
            contacts.resize(begin);
        }
    }
    std::sort(currentKeys.begin(), currentKeys.end());
}

void ContactReporter::Ended(const Pair& pair) {
    if (!InPhysics(pair)) return;
    if (pair.trigger) {
        Tell(*pair.first, "OnTriggerExit",
             [&](Component& component) { component.OnTriggerExit(*pair.second); });
        // The first side's callbacks may have removed either collider.
        if (!InPhysics(pair)) return;
        Tell(*pair.second, "OnTriggerExit",
             [&](Component& component) { component.OnTriggerExit(*pair.first); });
        return;
    }
    // Both sides share one collision member, so the second view may be filled in only after the
    // first side has been told.
    Describe(pair, true, false);
    Tell(*pair.first, "OnCollisionExit",
         [&](Component& component) { component.OnCollisionExit(collision); });
    if (!InPhysics(pair)) return;
    Describe(pair, false, false);
    Tell(*pair.second, "OnCollisionExit",
         [&](Component& component) { component.OnCollisionExit(collision); });
}

void ContactReporter::Continued(const Pair& pair, bool began) {
    if (!InPhysics(pair)) return;
    if (pair.trigger) {
        const auto tell = [&](Collider& target, Collider& other) {
            if (began)
                Tell(target, "OnTriggerEnter",
                     [&](Component& component) { component.OnTriggerEnter(other); });
            else
                Tell(target, "OnTriggerStay",
                     [&](Component& component) { component.OnTriggerStay(other); });
        };
        tell(*pair.first, *pair.second);
        // Asked again, as the first side's callbacks have run by now.
        if (InPhysics(pair)) tell(*pair.second, *pair.first);
        return;
    }
    const auto tell = [&](Collider& target) {
        if (began)
            Tell(target, "OnCollisionEnter",
                 [&](Component& component) { component.OnCollisionEnter(collision); });
        else
            Tell(target, "OnCollisionStay",
                 [&](Component& component) { component.OnCollisionStay(collision); });
    };
    Describe(pair, true, true);
    tell(*pair.first);
    if (!InPhysics(pair)) return;
    Describe(pair, false, true);
    tell(*pair.second);
}

void ContactReporter::Describe(const Pair& pair, bool forFirst, bool withContacts) {
    Collider* self = forFirst ? pair.first : pair.second;
    Collider* other = forFirst ? pair.second : pair.first;
    collision.collider = other;
    collision.contacts.clear();
    collision.impulse = ZeroVector;
    // An exit carries no points and a zero impulse; the clearing above removes what the previous
    // description left.
    if (!withContacts) return;
    for (std::size_t i = pair.contactsBegin; i < pair.contactsEnd; ++i) {
        const RawContact& raw = contacts[i];
        // The raw normal points from second to first. With normal (0, 1, 0) and impulse 2 the
        // first side gets (0, 2, 0), the second (0, -2, 0).
        const Vector3 normal = forFirst ? raw.normalTowardsFirst : -raw.normalTowardsFirst;
        collision.contacts.push_back(
            {forFirst ? raw.onSecond : raw.onFirst, normal, self, other, raw.distance});
        collision.impulse += normal * raw.impulse;
    }
}

}  // namespace Engine
