#pragma once

#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A line of text the player types. A click starts editing; typed text is appended, Backspace
// removes the last character, and editing ends with Return, a press elsewhere or Escape (which
// restores the text from before editing). The end-edit handlers run whenever editing ends.
// Lengths count Unicode characters; a limit of 0 means none.
class InputField : public Selectable {
public:
    static void Register(ComponentRegistry& registry);

    std::vector<MethodCall> onEndEdit;
    Event<const std::string&> EndEdited;

    const std::string& GetText() const { return text; }
    // Cut to the character limit; std::invalid_argument for text that is not UTF-8.
    void SetText(std::string_view value);
    int GetCharacterLimit() const { return characterLimit; }
    // Cuts the current text when it is longer; std::invalid_argument below 0.
    void SetCharacterLimit(int limit);

    bool IsEditing() const { return editing; }
    void BeginEdit();
    // Appends what fits under the limit; text that is not UTF-8 is refused (logged) whole.
    void InsertText(std::string_view typed);
    void DeleteBackward();
    void EndEdit();
    void CancelEdit();

private:
    std::string text;
    int characterLimit = 0;
    bool editing = false;
    std::string textBeforeEdit;
};

}  // namespace Engine
