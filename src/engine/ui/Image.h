#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <string>

namespace Engine {

// How much of an image is drawn: all of it, or the part up to fillAmount from the left or from
// the bottom (a reward or progress bar).
enum class FillMethod : std::int32_t { None = 0, Horizontal = 1, Vertical = 2 };

// A picture tinted by a colour, or a plain coloured rectangle when it names no sprite. Sprites
// are named within an atlas (the level list's pictures, named by scene).
class Image : public Widget {
public:
    static void Register(ComponentRegistry& registry);

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string atlas;
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    // Rounds the corners of the drawn rectangle, in canvas units (0: square corners).
    float cornerRadius = 0.0f;

    float GetFillAmount() const { return fillAmount; }
    // Clamped to 0..1; std::invalid_argument for a value that is not a number.
    void SetFillAmount(float amount);

private:
    float fillAmount = 1.0f;
};

}  // namespace Engine
