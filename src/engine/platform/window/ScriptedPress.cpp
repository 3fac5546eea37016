/*
 * Splits a NAME@FRAME text into a press, checking its shape first, then the frame number, then,
 * for keys, the name against SDL. Failures throw std::invalid_argument quoting the offending part,
 * so a press that is returned has a name and a frame of at least 0.
 */
#include "engine/platform/window/ScriptedPress.h"

#include <SDL.h>

#include <charconv>
#include <stdexcept>

namespace Engine {

ScriptedPress ParseScriptedPress(ScriptedPress::Kind kind, std::string_view text) {
    const char* expected = kind == ScriptedPress::Kind::Key
                               ? "expected KEY@FRAME, such as Escape@600"
                               : "expected WIDGET@FRAME, such as PauseButton@600";
    // The last @ splits the text, so a name may hold one itself: "A@B@12" gives the name "A@B" and
    // frame 12.
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos || at == 0)
        throw std::invalid_argument(std::string(expected) + ", not \"" + std::string(text) + "\"");
    ScriptedPress press;
    press.kind = kind;
    press.name = std::string(text.substr(0, at));
    const std::string_view frame = text.substr(at + 1);
    // from_chars stops at the first character that is no digit, so "60x" would read as 60;
    // comparing end with the end of the text refuses it.
    const auto [end, error] =
        std::from_chars(frame.data(), frame.data() + frame.size(), press.frame);
    if (frame.empty() || error != std::errc() || end != frame.data() + frame.size() ||
        press.frame < 0)
        throw std::invalid_argument(std::string(expected) + ": the frame \"" + std::string(frame) +
                                    "\" is no whole number of at least 0");
    // A widget's name is accepted as written.
    if (kind == ScriptedPress::Kind::Key &&
        SDL_GetScancodeFromName(press.name.c_str()) == SDL_SCANCODE_UNKNOWN)
        throw std::invalid_argument("no key is named \"" + press.name +
                                    "\" (keys are named as SDL names them: Escape, Space, Return, "
                                    "Left, A, F1)");
    return press;
}

}  // namespace Engine
