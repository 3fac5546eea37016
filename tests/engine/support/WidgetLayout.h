#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetTree.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace Engine::Testing {

// Gives every canvas of the scene a screen of this size in pixels, as a window would.
inline void SetScreenSize(const Scene& scene, Vector2 pixels) {
    for (Canvas* canvas : scene.FindObjectsOfType<Canvas>(true)) canvas->SetScreenSize(pixels);
}

// What is wrong with the layout of the shown widgets of a scene (under `root` alone, when
// given) on the screen its canvases have: a control (button, toggle, slider…) or a label that
// reaches past the edge of its canvas, and two controls whose rectangles overlap, so that one
// would take the other's taps. Widgets inside a scroll view may run past its edges; the view
// itself may not. A control that a modal panel (one that takes hits) drawn above it covers
// whole cannot be reached, and so overlaps nothing. Empty when the layout holds.
inline std::vector<std::string> LayoutFaults(const Scene& scene, const GameObject* root = nullptr) {
    constexpr float Slack = 0.5f;  // canvas units of rounding
    struct Control {
        const GameObject* object;
        Rect seen;
    };
    struct Modal {
        const GameObject* object;
        Rect seen;
        std::size_t controlsBefore;
    };
    const auto describe = [](const GameObject& object, const Rect& rect) {
        std::ostringstream out;
        out << object.GetName() << " [" << rect.min.x << ", " << rect.min.y << " .. " << rect.max.x
            << ", " << rect.max.y << "]";
        return out.str();
    };
    std::vector<std::string> faults;
    std::vector<Control> controls;
    std::vector<Modal> modals;
    ForEachShownWidget(scene, [&](const WidgetVisit& visit) {
        const GameObject& object = visit.widget.GetGameObject();
        if (root && &object != root && !object.GetTransform().IsChildOf(root->GetTransform()))
            return;
        const auto* canvas = object.GetComponentInParent<Canvas>();
        if (!canvas) return;
        if (const auto* panel = dynamic_cast<const Panel*>(&visit.widget);
            panel && panel->raycastTarget)
            modals.push_back({&object, visit.rect.Intersect(visit.clip), controls.size()});
        const bool control = dynamic_cast<const Selectable*>(&visit.widget) != nullptr;
        const auto* text = dynamic_cast<const Text*>(&visit.widget);
        if (!control && !(text && !text->text.empty())) return;
        const Rect whole{Vector2(0.0f), canvas->GetSize()};
        const bool inScrollView = glm::any(glm::greaterThan(visit.clip.min, whole.min + Slack)) ||
                                  glm::any(glm::lessThan(visit.clip.max, whole.max - Slack));
        if (!inScrollView && (glm::any(glm::lessThan(visit.rect.min, whole.min - Slack)) ||
                              glm::any(glm::greaterThan(visit.rect.max, whole.max + Slack))))
            faults.push_back(describe(object, visit.rect) + " reaches past its canvas " +
                             describe(canvas->GetGameObject(), whole));
        const Rect seen = visit.rect.Intersect(visit.clip);
        if (control && seen.GetSize().x > 0.0f && seen.GetSize().y > 0.0f)
            controls.push_back({&object, seen});
    });
    const auto covered = [&](std::size_t index) {
        const Control& control = controls[index];
        return std::any_of(modals.begin(), modals.end(), [&](const Modal& modal) {
            const Vector2 inside = modal.seen.Intersect(control.seen).GetSize();
            return index < modal.controlsBefore &&
                   glm::all(glm::greaterThanEqual(inside + Slack, control.seen.GetSize()));
        });
    };
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (covered(i) || covered(j)) continue;
            const Control& a = controls[i];
            const Control& b = controls[j];
            // A control over its own parent control (a handle on its slider) belongs to it.
            if (a.object->GetTransform().IsChildOf(b.object->GetTransform()) ||
                b.object->GetTransform().IsChildOf(a.object->GetTransform()))
                continue;
            const Vector2 overlap = a.seen.Intersect(b.seen).GetSize();
            if (overlap.x > Slack && overlap.y > Slack)
                faults.push_back(describe(*a.object, a.seen) + " overlaps " +
                                 describe(*b.object, b.seen));
        }
    return faults;
}

// Letters at least this share of the screen's shorter side high can be read on a phone held at
// arm's length: 13.5 pixels on a 540 x 960 screen, 18 on 1280 x 720.
inline constexpr float SmallestReadableText = 1.0f / 40.0f;

// The labels of the shown widgets (under `root` alone, when given) whose letters come out
// smaller than `fraction` of the screen's shorter side: text a player would have to squint at,
// as a layout drawn for one shape of screen shrinks on another. Empty when all can be read.
inline std::vector<std::string> SmallTextFaults(const Scene& scene, float fraction,
                                                const GameObject* root = nullptr) {
    std::vector<std::string> faults;
    ForEachShownWidget(scene, [&](const WidgetVisit& visit) {
        const GameObject& object = visit.widget.GetGameObject();
        if (root && &object != root && !object.GetTransform().IsChildOf(root->GetTransform()))
            return;
        const auto* text = dynamic_cast<const Text*>(&visit.widget);
        const auto* canvas = object.GetComponentInParent<Canvas>();
        if (!text || text->text.empty() || !canvas) return;
        const Vector2 screen = canvas->GetScreenSize();
        const float pixels = static_cast<float>(text->fontSize) * canvas->GetScaleFactor();
        const float smallest = fraction * std::min(screen.x, screen.y);
        if (pixels < smallest) {
            std::ostringstream out;
            out << object.GetName() << " (\"" << text->text << "\") is " << pixels
                << " pixels high, under the " << smallest << " a screen of " << screen.x << "x"
                << screen.y << " needs";
            faults.push_back(out.str());
        }
    });
    return faults;
}

}  // namespace Engine::Testing
