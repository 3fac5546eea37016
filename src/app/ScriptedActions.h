#pragma once

#include "engine/platform/window/ScriptedPress.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Declared only: the command-line library's headers cost seconds of every file that includes
// them, and the tests of scripted actions need none of it.
namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace Engine {
class Runtime;
class Scene;
}  // namespace Engine

namespace Orbvale {

// One thing a scripted run does as a player would: press a key, tap a widget or type text into
// an input field. With a frame it happens in that frame; without one it waits until a scene
// just loaded has started, no request is on its way and, for a tap or a text, its widget is
// shown where a tap on it would reach it, as a UI test tool waits.
struct ScriptedAction {
    enum class Kind { Key, Tap, Type };

    Kind kind = Kind::Tap;
    // The key as SDL names it, or the object name of the widget.
    std::string name;
    // What --type enters.
    std::string text;
    std::optional<int> frame;

    // As it was written on the command line: "--tap Play", "--type username=Ada@3".
    std::string Describe() const;
};

// "NAME" or "NAME@FRAME" for keys and taps, "WIDGET=TEXT" or "WIDGET=TEXT@FRAME" for text; the
// frame is a whole number after the last @ (so a text may hold an @, as an e-mail address
// does). std::invalid_argument saying what is wrong.
ScriptedAction ParseScriptedAction(ScriptedAction::Kind kind, std::string_view text);

// --press-key, --tap and --type, each repeatable, read in the order given across all three.
class ScriptedActionOptions {
public:
    void AddTo(CLI::App& app);
    // After the command line was parsed.
    std::vector<ScriptedAction> Actions() const;

private:
    struct Kind {
        CLI::Option* option = nullptr;
        ScriptedAction::Kind kind;
        std::vector<std::string> values;
    };

    const CLI::App* app = nullptr;
    Kind keys{nullptr, ScriptedAction::Kind::Key, {}};
    Kind taps{nullptr, ScriptedAction::Kind::Tap, {}};
    Kind texts{nullptr, ScriptedAction::Kind::Type, {}};
};

// Plays scripted actions in order, one per frame at most, in a window or headless alike.
class ScriptedActions {
public:
    // How long a tap or a text waits for its widget, in real seconds: a request to the
    // leaderboard may be what it waits for.
    static constexpr double WaitSeconds = 30.0;
    // A scene without a run ends this long (unscaled game time) after the last action.
    static constexpr double LingerSeconds = 1.0;

    explicit ScriptedActions(std::vector<ScriptedAction> actions);

    bool Empty() const { return actions.empty(); }
    bool Done() const { return next == actions.size(); }
    // The action due next; null when all are done.
    const ScriptedAction* Waiting() const { return Done() ? nullptr : &actions[next]; }

    // Before frame `frame` (counted from 0): the tap or key press due now, for the caller to
    // deliver; a text due now is typed here. std::runtime_error naming the action when its
    // widget is not there: at once for an action with a frame, after WaitSeconds without.
    std::optional<Engine::ScriptedPress> Next(Engine::Runtime& runtime, int frame);
    // All done, and LingerSeconds since the last one with no run in the active scene.
    bool Finished(Engine::Runtime& runtime) const;

private:
    std::vector<ScriptedAction> actions;
    std::size_t next = 0;
    const Engine::Scene* lastScene = nullptr;
    std::optional<std::chrono::steady_clock::time_point> waitingSince;
    float lastActionTime = 0.0f;
};

// Delivers a press without a window, through the scene's widget input: a tap as a pointer press
// and release at the middle of the widget, a key as a key down and up. std::runtime_error when
// no shown widget of that name takes the tap.
void DeliverWithoutWindow(Engine::Scene& scene, const Engine::ScriptedPress& press);

}  // namespace Orbvale
