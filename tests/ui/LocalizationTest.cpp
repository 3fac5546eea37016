/*
 * Checks that keys become texts of the device's language, both when code asks Localization
 * directly and when a loaded scene's labels carry the keys. The fixture sets the locale first and
 * then registers the label component, so both must be in place before a scene is loaded or a text
 * is asked for.
 */
#include "engine/core/Runtime.h"
#include "engine/support/ScopedEnvironment.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/Text.h"
#include "ui/LoadLocalizationText.h"
#include "ui/Localization.h"

#include <gtest/gtest.h>

namespace Orbvale {
namespace {

// The process's table is read once, so every test here reads the same one: the German table
// of the test content, whose third line has no bar.
class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() : runtime(Engine::RuntimeOptions{ORBVALE_TEST_CONTENT_DIR, std::nullopt}) {
        // By POSIX precedence these two outrank LANG, so a value left over from the developer's
        // own shell could hide the German locale set below.
        environment.Set("LC_ALL", std::nullopt);
        environment.Set("LC_MESSAGES", std::nullopt);
        environment.Set("LANG", "de_DE.UTF-8");
        Engine::InstallUi(runtime);
        LoadLocalizationText::Register(runtime.GetRegistry());
    }

    // Declared before the runtime, so it is built first and destroyed last.
    Engine::Testing::ScopedEnvironment environment;
    Engine::Runtime runtime;
};

TEST_F(LocalizationTest, TextsOfTheSystemLanguageAndNAForWhatIsMissing) {
    EXPECT_EQ(Localization::GetText("Greeting"), "Guten Tag");
    EXPECT_EQ(Localization::GetText("Two Lines"), "erste\nzweite");
    EXPECT_EQ(Localization::GetText("Late"), "N/A!") << "after the faulty line nothing is read";
    EXPECT_EQ(Localization::GetText("GO!"), "N/A!");
    Localization::LoadLanguage();
    EXPECT_EQ(Localization::GetText("Greeting"), "Guten Tag") << "loading again changes nothing";
}

TEST_F(LocalizationTest, LabelsCarryKeysThatBecomeTheirTexts) {
    runtime.LoadSceneNow("Labels");
    // Looks the object up again at each call and reads its text as it stands after loading.
    auto label = [this](std::string_view name) {
        return runtime.GetActiveScene().FindObject(name)->GetComponent<Engine::Text>()->text;
    };
    EXPECT_EQ(label("Title"), "erste\nzweite");
    EXPECT_EQ(label("Unknown"), "N/A!");
}

}  // namespace
}  // namespace Orbvale
