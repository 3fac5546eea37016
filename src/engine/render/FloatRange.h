#pragma once

#include "engine/core/FieldKind.h"

namespace Engine {

// A value picked at random between two bounds for each new particle; equal bounds give a
// constant. Written as a number or as [min, max].
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    void Set(float value) { min = max = value; }
};

template <>
struct FieldKind<FloatRange> {
    static void Read(const nlohmann::json& value, FloatRange& out, FieldContext& context);
};

}  // namespace Engine
