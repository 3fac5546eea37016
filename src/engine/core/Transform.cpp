/*
 * Places objects in a tree by storing only local values and working out world values through the
 * parent chain on every read, so a parent's change shows in its children at once with nothing
 * cached. World setters convert back into the parent's space before storing. SetParent keeps the
 * parent pointer and the parent's child list in step, and Translate, Rotate and LookAt build on
 * the setters.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

// Normalising keeps the stored value a unit quaternion, which the rotation maths here relies on.
void Transform::SetLocalRotation(Quaternion rotation) {
    localRotation = glm::normalize(rotation);
}

Vector3 Transform::GetLocalEulerAngles() const {
    return EulerAngles(localRotation);
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    localRotation = Euler(degrees);
}

Vector3 Transform::GetPosition() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 position) {
    localPosition = parent ? parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::GetRotation() const {
    return parent ? glm::normalize(parent->GetRotation() * localRotation) : localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    rotation = glm::normalize(rotation);
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one.
    localRotation =
        parent ? glm::normalize(glm::inverse(parent->GetRotation()) * rotation) : rotation;
}

Vector3 Transform::GetEulerAngles() const {
    return EulerAngles(GetRotation());
}

void Transform::SetEulerAngles(Vector3 degrees) {
    SetRotation(Euler(degrees));
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::GetLossyScale() const {
    return parent ? parent->GetLossyScale() * localScale : localScale;
}

Vector3 Transform::GetForward() const {
    return GetRotation() * ForwardVector;
}

Vector3 Transform::GetRight() const {
    return GetRotation() * RightVector;
}

Vector3 Transform::GetUp() const {
    return GetRotation() * UpVector;
}

// Scales, rotates, then moves, and passes the result up to the root: with position x = 1, no
// rotation and scale 2, local x = 3 becomes 7 in the parent.
Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    const Vector3 inParent = localPosition + localRotation * (localScale * localPoint);
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down, with the steps in reverse order: 7 becomes (7 - 1) / 2
// = 3. Needs a non-zero scale on each axis.
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    const Vector3 inParent = parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
    return (glm::inverse(localRotation) * (inParent - localPosition)) / localScale;
}

Vector3 Transform::TransformDirection(Vector3 localDirection) const {
    return GetRotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
    return glm::inverse(GetRotation()) * worldDirection;
}

glm::mat4 Transform::GetLocalToWorldMatrix() const {
    glm::mat4 local = glm::mat4_cast(localRotation);
    // Scaling the rotation's columns gives translation * rotation * scale, the order
    // TransformPoint applies.
    local[0] *= localScale.x;
    local[1] *= localScale.y;
    local[2] *= localScale.z;
    local[3] = glm::vec4(localPosition, 1.0f);
    return parent ? parent->GetLocalToWorldMatrix() * local : local;
}

void Transform::Translate(Vector3 offset, Space relativeTo) {
    SetPosition(GetPosition() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion turn = Euler(eulerDegrees);
    // Multiplying the turn on the right rotates about the object's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation * turn);
    else
        SetRotation(turn * GetRotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 direction = worldPosition - GetPosition();
    if (Normalized(direction) != ZeroVector) SetRotation(LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent) return;
    // IsChildOf starts at the parent, so the object itself needs its own test; a loop would make
    // walks up the chain endless.
    if (newParent && (newParent == this || newParent->IsChildOf(*this)))
        throw std::invalid_argument("an object cannot become a child of itself or its children");
    // Read before detaching, since world values depend on the old parent.
    const Vector3 position = GetPosition();
    const Quaternion rotation = GetRotation();
    const Vector3 scale = GetLossyScale();
    DetachFromParent();
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (keepWorldPose) {
        SetPosition(position);
        SetRotation(rotation);
        localScale = parent ? scale / parent->GetLossyScale() : scale;
    }
    owner->RefreshActiveInHierarchy();
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children)
        if (child->owner->GetName() == childName) return child;
    return nullptr;
}

Transform& Transform::GetRoot() {
    Transform* root = this;
    while (root->parent) root = root->parent;
    return *root;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = parent; at; at = at->parent)
        if (at == &ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent) return;
    std::erase(parent->children, this);
    parent = nullptr;
}

}  // namespace Engine
