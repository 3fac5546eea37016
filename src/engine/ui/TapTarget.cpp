/*
 * Turns an object name into a canvas position to tap, then predicts what a tap there would hit.
 * FindTapTarget walks the shown widgets in drawing order, while TapReaches puts the position
 * through the same hit test that WidgetInput uses for a real press.
 */
#include "engine/ui/TapTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetInput.h"
#include "engine/ui/WidgetTree.h"

namespace Engine {

std::optional<TapTarget> FindTapTarget(const Scene& scene, std::string_view objectName) {
    std::optional<TapTarget> target;
    ForEachShownWidget(scene, [&](const WidgetVisit& visit) {
        const GameObject& object = visit.widget.GetGameObject();
        if (object.GetName() != objectName) return;
        const Canvas* canvas = object.GetComponentInParent<Canvas>();
        const Rect seen = visit.rect.Intersect(visit.clip);
        // A size of zero or less means the clip leaves nothing in view, so such a widget cannot
        // replace an earlier visible match.
        if (!canvas || seen.GetSize().x <= 0.0f || seen.GetSize().y <= 0.0f) return;
        // Later widgets lie above earlier ones.
        target = TapTarget{canvas, (seen.min + seen.max) * 0.5f};
    });
    return target;
}

bool TapReaches(const Scene& scene, const TapTarget& target, std::string_view objectName) {
    const WidgetInput* input = scene.GetSystem<WidgetInput>();
    const Selectable* reached = input ? input->FindTarget(target.position) : nullptr;
    // The selectable's own object is compared, so the name of a label inside a button does not
    // match.
    return reached && reached->GetGameObject().GetName() == objectName;
}

}  // namespace Engine
