#pragma once

#include <string>

namespace Engine {

// A press that a scripted window run makes as the player would, read with the other events of
// its frame: a key going down and up again, or a tap (a left click) on the middle of the part of
// a shown widget that can be seen.
struct ScriptedPress {
    enum class Kind { Key, Tap };

    Kind kind = Kind::Key;
    // The key as SDL names it ("Escape", "Space", "Return"), or the object name of the widget.
    std::string name;
};

}  // namespace Engine
