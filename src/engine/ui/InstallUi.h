#pragma once

namespace Engine {

class Runtime;

// Adds the widget component types to the runtime's registry, so that scene files can declare
// widgets, and gives every scene loaded from now on a WidgetInput.
void InstallUi(Runtime& runtime);

}  // namespace Engine
