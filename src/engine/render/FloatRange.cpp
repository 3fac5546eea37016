/*
 * Reads a range from JSON: one number sets both bounds, and a pair gives lower then upper.
 */
#include "engine/render/FloatRange.h"

namespace Engine {

void FieldKind<FloatRange>::Read(const nlohmann::json& value, FloatRange& out,
                                 FieldContext& context) {
    // Filled aside and copied at the end, so a value that throws leaves out unchanged. Equal
    // bounds in a pair pass.
    FloatRange range;
    if (value.is_number()) {
        FieldKind<float>::Read(value, range.min, context);
        range.max = range.min;
    } else if (value.is_array() && value.size() == 2) {
        FieldKind<float>::Read(value[0], range.min, context);
        FieldKind<float>::Read(value[1], range.max, context);
        if (range.max < range.min) throw FieldError("the upper bound is below the lower bound");
    } else {
        ThrowExpected("a number or [min, max]", value);
    }
    out = range;
}

}  // namespace Engine
