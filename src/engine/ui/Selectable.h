#pragma once

#include "engine/core/CallbackGuard.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/MethodCall.h"
#include "engine/ui/Widget.h"

#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// A widget the player operates. WidgetInput delivers the pointer to it: a press, drags while
// the pointer stays down (for those that take them), the release wherever it happens, and a
// click when the pointer is released over it again.
class Selectable : public Widget {
public:
    bool interactable = true;

    // Takes input now: interactable, enabled and shown.
    bool IsInteractable() const { return interactable && IsShown(); }

protected:
    friend class WidgetInput;

    virtual void OnPointerPress(Vector2) {}
    // True for widgets that follow the pointer while it is down (a slider); for others a drag
    // scrolls the scroll view they lie in.
    virtual bool TakesDrag() const { return false; }
    virtual void OnPointerDrag(Vector2) {}
    // The press has ended: the pointer went up (anywhere) or the press became a scroll.
    virtual void OnPointerRelease() {}
    virtual void OnPointerClick() {}

    template <class T>
    static ComponentTypeBuilder<T>& AddSelectableFields(ComponentTypeBuilder<T>& type) {
        return AddWidgetFields(type).Field("interactable", &Selectable::interactable);
    }

    // Runs the handlers bound in the scene (each contained on its own), then the listeners added
    // in code; a failing listener is logged and ends that raise.
    template <class... Args>
    void Notify(std::string_view what, const std::vector<MethodCall>& bound,
                const Event<Args...>& listeners, std::type_identity_t<Args>... args) {
        for (const MethodCall& call : bound) call.Invoke();
        InvokeGuarded(*this, what, [&] { listeners.Invoke(args...); });
    }
};

}  // namespace Engine
