#pragma once

#include <string>
#include <string_view>

namespace Engine {

// A press that a scripted window run makes as the player would, read with the other events of
// its frame: a key going down and up again, or a tap (a left click) on the middle of the part of
// a shown widget that can be seen.
struct ScriptedPress {
    enum class Kind { Key, Tap };

    Kind kind = Kind::Key;
    // The key as SDL names it ("Escape", "Space", "Return"), or the object name of the widget.
    std::string name;
    // The frames run before it: 0 presses in the first frame.
    int frame = 0;
};

// "NAME@FRAME", the frame a whole number from 0 (the last @ separates them, so a widget's name
// may hold one). std::invalid_argument saying what is wrong: no @, an empty name, a frame that
// is no whole number of at least 0, a key SDL has no name for.
ScriptedPress ParseScriptedPress(ScriptedPress::Kind kind, std::string_view text);

}  // namespace Engine
