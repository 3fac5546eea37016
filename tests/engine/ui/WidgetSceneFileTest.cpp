/*
 * Checks both sides of building widgets from scene files: a good scene must fill in the widgets'
 * fields, and a bad value must stop the load with an error that names the object and the field.
 * The first test reads the "Menu" scene through the fixture. The second writes one-object scenes
 * into a temporary content folder and loads them one after another on a single runtime.
 */
#include "WidgetTestSupport.h"
#include "engine/core/SceneLoadError.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Engine::Testing {
namespace {

TEST_F(WidgetTest, SceneFilesDeclareWidgetsWithTheirFields) {
    Load("Menu");
    EXPECT_EQ(Find<Text>("Caption").text, "Play");
    EXPECT_EQ(Find<Canvas>("Canvas").referenceResolution, Vector2(1000, 2000));
    EXPECT_TRUE(Find<Image>("Icon").raycastTarget);
}

TEST(WidgetSceneFileErrors, BadValuesNameTheObjectAndField) {
    // mkdtemp replaces the six X characters in place, so the path must be a writable string that
    // ends in them; after the call `folder` holds the real name.
    std::string folder = (std::filesystem::temp_directory_path() / "orbvale-ui-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::filesystem::create_directories(std::filesystem::path(folder) / "scenes");
    Runtime runtime(RuntimeOptions{folder, std::nullopt});
    InstallUi(runtime);

    struct Case {
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "Text", "fontSize": 0})", "field \"fontSize\": expected a font size above 0"},
        {R"({"type": "Text", "alignment": "Middle"})", "field \"alignment\": expected one of"},
        {R"({"type": "Image", "fillAmount": 1.5})",
         "field \"fillAmount\": expected a fill amount 0..1"},
        {R"({"type": "Scrollbar", "value": -0.1})", "field \"value\": expected a value 0..1"},
        {R"({"type": "InputField", "characterLimit": -1})",
         "field \"characterLimit\": expected a limit"},
        {R"({"type": "Canvas", "referenceResolution": [0, 100]})",
         "field \"referenceResolution\": expected a width and height above 0"},
        {R"({"type": "Button", "onClick": [{"object": "Nobody", "method": "Say"}]})",
         "field \"onClick\": [0]: "},
    };
    for (const Case& c : cases) {
        // The stream is a temporary, destroyed at the end of this statement, which flushes and
        // closes the file before the load reads it. Opening it truncates, so nothing of the
        // previous case remains.
        std::ofstream(std::filesystem::path(folder) / "scenes" / "Bad.json")
            << R"({"objects": [{"name": "Widget", "components": [)" << c.component << "]}]}";
        try {
            runtime.LoadSceneNow("Bad");
            ADD_FAILURE() << "loaded " << c.component;
        } catch (const SceneLoadError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("object \"Widget\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Engine::Testing
