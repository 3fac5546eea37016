/*
 * Parses scripted key presses, taps and texts from the command line and plays them one by one
 * against the running scene. ScriptedActionOptions checks each value while the command line is
 * parsed and later rebuilds the actions in the order given. ScriptedActions::Next is then called
 * before each frame and either holds the current action back, types a text itself, or hands a
 * press to the caller. Without a window, DeliverWithoutWindow passes that press to the scene's
 * widget input. Finished tells when a scene without a run may end.
 */
#include "app/ScriptedActions.h"

#include "app/CheckedOption.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/RuntimeWebClient.h"
#include "engine/net/WebClient.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TapTarget.h"
#include "engine/ui/WidgetInput.h"
#include "session/SessionManager.h"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <stdexcept>
#include <utility>

namespace Orbvale {

namespace {

const char* OptionName(ScriptedAction::Kind kind) {
    switch (kind) {
        case ScriptedAction::Kind::Key:
            return "--press-key";
        case ScriptedAction::Kind::Tap:
            return "--tap";
        case ScriptedAction::Kind::Type:
            return "--type";
    }
    return "";
}

const char* Expected(ScriptedAction::Kind kind) {
    switch (kind) {
        case ScriptedAction::Kind::Key:
            return "expected KEY or KEY@FRAME, such as Escape@600";
        case ScriptedAction::Kind::Tap:
            return "expected WIDGET or WIDGET@FRAME, such as PauseButton@600";
        case ScriptedAction::Kind::Type:
            return "expected WIDGET=TEXT or WIDGET=TEXT@FRAME, such as username=Ada";
    }
    return "";
}

// The frame after the last @, when all of what follows it is a whole number.
std::optional<int> ReadFrame(std::string_view digits) {
    // The whole of the digits must be used up: "600" gives 600, while "", "6x" and a number too
    // large for an int give nothing. std::from_chars accepts a minus sign, hence the separate test
    // for negative frames.
    int frame = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || frame < 0)
        return std::nullopt;
    return frame;
}

// The widget of that name a tap would reach now, if any.
std::optional<Engine::TapTarget> UsableWidget(const Engine::Scene& scene, std::string_view name) {
    const auto target = Engine::FindTapTarget(scene, name);
    if (!target || !Engine::TapReaches(scene, *target, name)) return std::nullopt;
    return target;
}

void Type(Engine::Scene& scene, const ScriptedAction& action) {
    Engine::InputField* field = nullptr;
    // The loop does not stop at a match, so among fields of the same name the last one listed is
    // used.
    for (Engine::InputField* candidate : scene.FindObjectsOfType<Engine::InputField>())
        if (candidate->GetGameObject().GetName() == action.name) field = candidate;
    if (!field) throw std::runtime_error("no input field named \"" + action.name + "\"");
    // As a player replacing the field's text and confirming it.
    field->BeginEdit();
    field->SetText("");
    field->InsertText(action.text);
    field->EndEdit();
}

}  // namespace

std::string ScriptedAction::Describe() const {
    std::string described = std::string(OptionName(kind)) + " " + name;
    if (kind == Kind::Type) described += "=" + text;
    if (frame) described += "@" + std::to_string(*frame);
    return described;
}

// Takes the frame off the end first, then splits a text at its "=". What follows the last @ must
// be a frame for keys and taps, but may belong to a text: "note=a@b" types "a@b", while "note=a@5"
// types "a" in frame 5. To type "a@5" itself, a frame has to follow, as in "note=a@5@0".
ScriptedAction ParseScriptedAction(ScriptedAction::Kind kind, std::string_view text) {
    ScriptedAction action;
    action.kind = kind;
    std::string_view rest = text;
    const std::size_t at = text.rfind('@');
    if (at != std::string_view::npos) {
        action.frame = ReadFrame(text.substr(at + 1));
        if (action.frame) {
            rest = text.substr(0, at);
        } else if (kind != ScriptedAction::Kind::Type) {
            throw std::invalid_argument(std::string(Expected(kind)) + ": the frame \"" +
                                        std::string(text.substr(at + 1)) +
                                        "\" is no whole number of at least 0");
        }
    }
    if (kind == ScriptedAction::Kind::Type) {
        // The first "=" ends the widget's name, so "note=a=b" types "a=b". An empty text is
        // accepted and empties the field; an empty name is refused below.
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos)
            throw std::invalid_argument(std::string(Expected(kind)) + ", not \"" +
                                        std::string(text) + "\"");
        action.text = std::string(rest.substr(equals + 1));
        rest = rest.substr(0, equals);
    }
    if (rest.empty())
        throw std::invalid_argument(std::string(Expected(kind)) + ", not \"" + std::string(text) +
                                    "\"");
    action.name = std::string(rest);
    // Looked up while parsing, so a misspelt key stops the command line instead of surfacing in
    // the middle of a run.
    if (kind == ScriptedAction::Kind::Key &&
        SDL_GetScancodeFromName(action.name.c_str()) == SDL_SCANCODE_UNKNOWN)
        throw std::invalid_argument("no key is named \"" + action.name +
                                    "\" (keys are named as SDL names them: Escape, Space, Return, "
                                    "Left, A, F1)");
    return action;
}

// The parser keeps references to the values of each kind, and this object keeps pointers to the
// parser and its options. Neither may be moved or destroyed between this call and Actions().
void ScriptedActionOptions::AddTo(CLI::App& commandLine) {
    app = &commandLine;
    const auto add = [&](Kind& kind, const char* name, const char* valueName,
                         const char* description) {
        // The same parser serves as the check here and again in Actions(), so a value that passed
        // the check parses there too. The kind is captured by value because the check runs after
        // this function has returned.
        const auto parse = [of = kind.kind](const std::string& text) {
            return ParseScriptedAction(of, text);
        };
        kind.option = commandLine.add_option(name, kind.values, description)
                          ->type_name(valueName)
                          ->check(Checked(valueName, parse));
    };
    add(keys, "--press-key", "KEY[@FRAME]",
        "Press and release a key (named as SDL names keys: Escape, Space, Return), after this "
        "many frames or after the action before it; repeatable");
    add(taps, "--tap", "WIDGET[@FRAME]",
        "Tap the middle of the shown widget of this object name, as a finger or a mouse click "
        "would: after this many frames, or as soon as a tap would reach it; repeatable");
    add(texts, "--type", "WIDGET=TEXT[@FRAME]",
        "Put this text into the input field of this object name, after this many frames or as "
        "soon as a tap would reach it; repeatable");
}

std::vector<ScriptedAction> ScriptedActionOptions::Actions() const {
    std::vector<ScriptedAction> actions;
    if (!app) return actions;
    std::size_t nextKey = 0;
    std::size_t nextTap = 0;
    std::size_t nextText = 0;
    // The parser lists each option once per time it was given, in command-line order.
    for (const CLI::Option* given : app->parse_order()) {
        // Values are stored per option, so each kind needs its own index to restore the common
        // order. For "--tap A --press-key Escape --tap B" the taps hold A and B, and the parse
        // order tap, key, tap yields A, Escape, B.
        const auto take = [&](const Kind& kind, std::size_t& index) {
            if (given == kind.option && index < kind.values.size())
                actions.push_back(ParseScriptedAction(kind.kind, kind.values[index++]));
        };
        take(keys, nextKey);
        take(taps, nextTap);
        take(texts, nextText);
    }
    return actions;
}

ScriptedActions::ScriptedActions(std::vector<ScriptedAction> actions)
    : actions(std::move(actions)) {}

// Handles at most one action per call. An empty result means that nothing is to be delivered: all
// are done, the action still waits, or it was a text and has been typed here.
std::optional<Engine::ScriptedPress> ScriptedActions::Next(Engine::Runtime& runtime, int frame) {
    if (Done()) return std::nullopt;
    const ScriptedAction& action = actions[next];
    Engine::Scene& scene = runtime.GetActiveScene();
    // A scene just loaded has not started yet: what its start sends or shows comes first.
    if (&scene != lastScene) {
        // The first call counts as a change of scene as well, so an action without a frame is
        // never played before the first frame. The pointer is only compared, never followed.
        lastScene = &scene;
        if (!action.frame) return std::nullopt;
    }
    // A frame already passed still counts as due: of two actions both given @5, the first plays in
    // frame 5 and the second in frame 6.
    if (action.frame && frame < *action.frame) return std::nullopt;
    // Without a frame an action also waits until no request is on its way, as a UI test tool
    // waits for the app to be idle: the answer may change what the screen shows.
    const bool busy = !action.frame && Engine::RuntimeWebClient(runtime).InFlight() > 0;
    if (busy || (action.kind != ScriptedAction::Kind::Key && !UsableWidget(scene, action.name))) {
        if (action.frame)
            throw std::runtime_error(action.Describe() + ": no widget named \"" + action.name +
                                     "\" that a tap reaches in the scene " + scene.GetName());
        // Measured on the wall clock, from the first call that could not play the action, because
        // headless frames may pass much faster than the answer to a request arrives. Pending
        // requests use up the same WaitSeconds.
        const auto now = std::chrono::steady_clock::now();
        if (!waitingSince) waitingSince = now;
        if (now - *waitingSince > std::chrono::duration<double>(WaitSeconds))
            throw std::runtime_error(action.Describe() + ": no widget named \"" + action.name +
                                     "\" that a tap reaches appeared in " +
                                     std::to_string(static_cast<int>(WaitSeconds)) +
                                     " s (the scene is " + scene.GetName() + ")");
        return std::nullopt;
    }
    // The next action gets its own full wait.
    waitingSince.reset();
    ++next;
    // Finished counts its linger time from here, on the unscaled clock, so a changed time scale
    // does not stretch or shorten it.
    lastActionTime = runtime.GetTime().GetUnscaledTime();
    spdlog::info("frame {}: {}", frame, action.Describe());
    switch (action.kind) {
        case ScriptedAction::Kind::Type:
            Type(scene, action);
            return std::nullopt;
        case ScriptedAction::Kind::Tap:
            return Engine::ScriptedPress{Engine::ScriptedPress::Kind::Tap, action.name};
        case ScriptedAction::Kind::Key:
            return Engine::ScriptedPress{Engine::ScriptedPress::Kind::Key, action.name};
    }
    return std::nullopt;
}

// A SessionManager in the active scene means there is a run, whose own end decides instead. With
// no actions at all, lastActionTime is still 0 and the linger time counts from the zero of the
// unscaled clock.
bool ScriptedActions::Finished(Engine::Runtime& runtime) const {
    return Done() && !runtime.GetActiveScene().FindObjectOfType<SessionManager>() &&
           runtime.GetTime().GetUnscaledTime() - lastActionTime >= LingerSeconds;
}

void DeliverWithoutWindow(Engine::Scene& scene, const Engine::ScriptedPress& press) {
    Engine::WidgetInput* input = scene.GetSystem<Engine::WidgetInput>();
    if (!input) throw std::runtime_error("the scene " + scene.GetName() + " takes no widget input");
    if (press.kind == Engine::ScriptedPress::Kind::Key) {
        // Down and up arrive in the same call, so the key is not held across a frame.
        input->Key(press.name);
        input->KeyUp(press.name);
        return;
    }
    // The press carries only the widget's name, so its position is looked up at the moment of
    // delivery. Press and release use the same point.
    const auto target = Engine::FindTapTarget(scene, press.name);
    if (!target)
        throw std::runtime_error("no shown widget named \"" + press.name +
                                 "\" to tap in the scene " + scene.GetName());
    input->Pointer(target->position, Engine::PointerAction::Press);
    input->Pointer(target->position, Engine::PointerAction::Release);
}

}  // namespace Orbvale
