/*
 * Drives a text field with simulated clicks, typing and keys, and directly through its setters, to
 * pin down which text it accepts and when editing ends. The fixture loads a scene, keeps a pointer
 * to the scene's field and records the text that each end of editing reports. Typed text reaches
 * the field only once a click has made it the edited one, so the tests that type click first.
 */
#include "WidgetTestSupport.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"

#include <gmock/gmock.h>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

// A form on a 1000 x 2000 canvas: the "Email" field (limit 5 characters) across y 1400..1600
// over a full-screen background image.
class InputFieldTest : public WidgetTest {
protected:
    InputFieldTest() {
        Load("Form");
        field = &Find<InputField>("Email");
        ended = field->EndEdited.Subscribe(
            [this](const std::string& text) { endedWith.push_back(text); });
    }

    InputField* field = nullptr;
    std::vector<std::string> endedWith;
    // Declared after endedWith, so it is destroyed first, while the vector its callback writes to
    // still exists.
    Subscription ended;
};

TEST_F(InputFieldTest, TypingNeedsAClickAndKeepsToTheLimit) {
    Input().TextInput("ignored");
    EXPECT_EQ(field->GetText(), "");

    Click({500, 1500});
    ASSERT_EQ(Input().GetEditedField(), field);
    Input().TextInput("zoë");
    Input().TextInput("@x.org");  // only two of these fit
    EXPECT_EQ(field->GetText(), "zoë@x");
    // The limit and Backspace both count characters, not bytes: "zoë@x" is five characters in six
    // bytes, and the third Backspace takes both bytes of "ë", leaving "zo".
    Input().Key("Backspace");
    Input().Key("Backspace");
    Input().Key("Backspace");
    Input().TextInput("\xff");  // not UTF-8: refused whole
    EXPECT_EQ(field->GetText(), "zo");
    Input().Key("Escape");
    EXPECT_EQ(field->GetText(), "") << "Escape restores the text from before editing";
    EXPECT_THAT(endedWith, ElementsAre(""));
    EXPECT_THAT(Heard(), ElementsAre("email"));
}

TEST_F(InputFieldTest, EditingEndsWithReturnAPressElsewhereOrAHiddenField) {
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"Return", [this] { Input().Key("Return"); }},
        {"a press elsewhere",
         [this] {
             Click({500, 100});
         }},
        {"the field hidden",
         [this] {
             // The "!" typed after hiding must be dropped, so the reported text is "ab" and not
             // "ab!". This case has to stay last: the panel is never removed, and a hidden field
             // would not take the next case's click.
             field->GetGameObject().AddComponent<Panel>().visible = false;
             Input().TextInput("!");
         }},
    };
    for (const Case& c : cases) {
        field->SetText("");
        endedWith.clear();
        Click({500, 1500});
        Input().TextInput("ab");
        c.end();
        EXPECT_FALSE(field->IsEditing()) << c.what;
        EXPECT_EQ(Input().GetEditedField(), nullptr) << c.what;
        EXPECT_THAT(endedWith, ElementsAre("ab")) << c.what;
        Input().TextInput("c");
        EXPECT_EQ(field->GetText(), "ab") << c.what;
    }
}

TEST_F(InputFieldTest, CodeSetTextKeepsToTheLimitAndRefusesBadText) {
    field->SetText("ünïcödé");
    EXPECT_EQ(field->GetText(), "ünïcö");
    // Lowering the limit cuts the text already there at once, from "ünïcö" to "ün".
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->GetText(), "ün");
    EXPECT_THROW(field->SetText("\xc3"), std::invalid_argument);
    EXPECT_EQ(field->GetText(), "ün");
}

}  // namespace
}  // namespace Engine::Testing
