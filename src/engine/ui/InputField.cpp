/*
 * Keeps an input field's text well-formed UTF-8 and edits it by whole characters. Text from
 * scenes, code and typing is measured by the same helper before it is stored, and deletion relies
 * on that. An edit runs from BeginEdit, which saves the old text, to EndEdit, which reports the
 * result; CancelEdit restores the saved text and then ends the same way.
 */
#include "engine/ui/InputField.h"

#include "engine/core/CallbackGuard.h"

#include <optional>
#include <stdexcept>

namespace Engine {

namespace {

// The byte length of each character, or none when the text is not well-formed UTF-8.
std::optional<std::vector<std::size_t>> CharacterLengths(std::string_view text) {
    // Stays empty for empty text, which is a valid result and differs from none.
    std::vector<std::size_t> lengths;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte's high bits give the length: 0xC3 shifted right by 5 is 6, so it starts a
        // character of 2 bytes. A stray continuation byte matches no pattern and gives 0.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // The size test must come before the loop below, which reads the following bytes without
        // checking the end.
        if (length == 0 || at + length > text.size()) return std::nullopt;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) >> 6) != 0x2) return std::nullopt;
        lengths.push_back(length);
        at += length;
    }
    return lengths;
}

// The first `limit` characters of well-formed text (all of it for limit 0).
std::string_view Cut(std::string_view text, const std::vector<std::size_t>& lengths, int limit) {
    if (limit == 0 || lengths.size() <= static_cast<std::size_t>(limit)) return text;
    // With lengths 1, 2, 1 and a limit of 2, the first 3 bytes are kept, so a character is never
    // split. The result is a view into the caller's text.
    std::size_t bytes = 0;
    for (int i = 0; i < limit; ++i) bytes += lengths[i];
    return text.substr(0, bytes);
}

}  // namespace

void InputField::Register(ComponentRegistry& registry) {
    auto type = registry.Add<InputField>("InputField");
    AddSelectableFields(type)
        .Field("text",
               [](InputField& field, const nlohmann::json& value, FieldContext& context) {
                   std::string text;
                   FieldKind<std::string>::Read(value, text, context);
                   if (!CharacterLengths(text)) ThrowExpected("UTF-8 text", value);
                   field.text = std::move(text);
               })
        .Field("characterLimit",
               [](InputField& field, const nlohmann::json& value, FieldContext& context) {
                   FieldKind<int>::Read(value, field.characterLimit, context);
                   if (field.characterLimit < 0) ThrowExpected("a limit of 0 or more", value);
               })
        .Field("onEndEdit", &InputField::onEndEdit);
}

void InputField::SetText(std::string_view value) {
    const auto lengths = CharacterLengths(value);
    if (!lengths) throw std::invalid_argument("input field text is not UTF-8");
    text = Cut(value, *lengths, characterLimit);
}

void InputField::SetCharacterLimit(int limit) {
    if (limit < 0) throw std::invalid_argument("a character limit cannot be negative");
    characterLimit = limit;
    // Passes a copy, since SetText assigns to the very string the view would otherwise point into.
    SetText(std::string(text));
}

void InputField::BeginEdit() {
    // A second call during an edit must not overwrite the text that CancelEdit restores.
    if (editing) return;
    editing = true;
    textBeforeEdit = text;
}

void InputField::InsertText(std::string_view typed) {
    if (!editing) return;
    // Checked here because SetText would throw, whereas bad typing should only be logged and leave
    // the text alone.
    if (!CharacterLengths(typed)) {
        LogCallbackFailure(*this, "InsertText", "typed text is not UTF-8; ignored");
        return;
    }
    // The cut falls on the end: with a limit of 5, "abcd" plus "xyz" becomes "abcdx".
    SetText(text + std::string(typed));
}

void InputField::DeleteBackward() {
    if (!editing || text.empty()) return;
    // Taking the last length is valid because the text is not empty here and its stored form is
    // well-formed.
    text.resize(text.size() - CharacterLengths(text)->back());
}

void InputField::EndEdit() {
    if (!editing) return;
    // Cleared before the handlers run, so that one calling EndEdit returns at once and one calling
    // BeginEdit starts a new edit.
    editing = false;
    Notify("onEndEdit", onEndEdit, EndEdited, static_cast<const std::string&>(text));
}

void InputField::CancelEdit() {
    if (!editing) return;
    // Restored before EndEdit, so that the handlers receive the old text.
    text = textBeforeEdit;
    EndEdit();
}

}  // namespace Engine
