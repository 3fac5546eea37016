#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

enum class Space : std::int32_t { Self = 0, World = 1 };

// Placement of one object: a local position, rotation (unit quaternion) and scale relative to
// its parent. World values are derived from the parent chain when read.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner; }

    Vector3 GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 position) { localPosition = position; }
    Quaternion GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 GetLocalScale() const { return localScale; }
    void SetLocalScale(Vector3 scale) { localScale = scale; }
    Vector3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);

    Vector3 GetPosition() const;
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 GetEulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // Product of the scales along the parent chain (exact without rotated, non-uniform parents).
    Vector3 GetLossyScale() const;

    Vector3 GetForward() const;
    Vector3 GetRight() const;
    Vector3 GetUp() const;

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const;
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;
    glm::mat4 GetLocalToWorldMatrix() const;

    void Translate(Vector3 offset, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    // Turns forward towards a world position, keeping up as close to worldUp as possible.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = UpVector);

    Transform* GetParent() const { return parent; }
    // With keepWorldPose the object stays where it is in the world; otherwise its local values
    // are kept and it moves with the new parent. A parent inside this object's own subtree is
    // refused (std::invalid_argument).
    void SetParent(Transform* newParent, bool keepWorldPose = true);
    std::size_t GetChildCount() const { return children.size(); }
    Transform& GetChild(std::size_t index) const { return *children.at(index); }
    // The first direct child with the given name.
    Transform* Find(std::string_view childName) const;
    Transform& GetRoot();
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();

    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vector3 localPosition{0.0f};
    Quaternion localRotation = IdentityRotation;
    Vector3 localScale{1.0f};
};

}  // namespace Engine
