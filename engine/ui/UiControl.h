#pragma once
// Base of the controls the player works with (Button, Slider, ScrollView). An enabled
// control takes the pointer over its rectangle, like a graphic with raycastTarget set. A
// control that is not interactable still takes the pointer (a tap on it does not fall
// through to what lies below, and the pointer counts as over the user interface), but its
// object receives no pointer events at all: no press, click, hover or drag reaches any of
// its components.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class UiControl : public Component {
public:
    bool interactable = true; ///< reacts to the pointer

    /// Switches the control on or off for the pointer (a Button also shows it at once).
    virtual void setInteractable(bool on) { interactable = on; }
    /// Interactable, enabled and on an active object.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("interactable", &UiControl::interactable);
    }
};

} // namespace engine
