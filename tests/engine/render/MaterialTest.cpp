/*
 * Checks how materials and number ranges are read from JSON, through the same static Read call on
 * FieldKind. Good input must fill the target, and bad input must raise a FieldError, which for a
 * material names the member at fault. A stub context stands in for the scene, since Read requires
 * one.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/render/FloatRange.h"
#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Materials and ranges name nothing in the scene, so the context is never asked.
class NoContext : public FieldContext {
public:
    GameObject* FindObject(std::string_view) const override { return nullptr; }
    Prefab LoadTemplate(std::string_view) override { throw FieldError("no templates here"); }
    const ComponentRegistry& GetRegistry() const override { return registry; }

private:
    ComponentRegistry registry;
};

TEST(Material, ReadsEveryMemberAndKeepsDefaultsForTheRest) {
    NoContext context;
    Material material;
    FieldKind<Material>::Read(
        nlohmann::json::parse(R"({"color": [1, 0, 0], "texture": "textures/a.png",
                                  "textureScale": 2, "smoothness": 0.9, "markings": true})"),
        material, context);
    EXPECT_EQ(material.color, Color(1, 0, 0, 1));
    EXPECT_EQ(material.texture, "textures/a.png");
    EXPECT_FLOAT_EQ(material.textureScale, 2.0f);
    EXPECT_FLOAT_EQ(material.smoothness, 0.9f);
    EXPECT_TRUE(material.markings);
    // Emission is absent from the JSON, so it must equal that of a fresh Material.
    EXPECT_EQ(material.emission, Material{}.emission);
}

TEST(Material, BadValuesNameTheMember) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The messages are searched for as substrings, so "color: " pins only the member's name and
    // leaves the rest of the wording free.
    const Case cases[] = {
        {R"({"colour": [1, 0, 0]})", "colour: unknown member"},
        {R"({"smoothness": 1.5})", "smoothness: must lie within 0 … 1"},
        {R"({"textureScale": 0})", "textureScale: must be above 0"},
        {R"({"color": "red"})", "color: "},
        {R"({"markings": 1})", "markings: "},
        {R"([1, 0, 0])", "expected a material object"},
    };
    NoContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Material material;
        // A marker value that none of the cases contains: if Read wrote to the material before
        // throwing, the check after the catch would show it.
        material.smoothness = 0.123f;
        try {
            FieldKind<Material>::Read(nlohmann::json::parse(c.json), material, context);
            ADD_FAILURE() << "accepted";
        } catch (const FieldError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_FLOAT_EQ(material.smoothness, 0.123f);  // nothing half-read
    }
}

TEST(FloatRange, IsANumberOrAnOrderedPair) {
    NoContext context;
    FloatRange range;
    // A single number sets both ends, so 0.5 becomes the range 0.5 to 0.5.
    FieldKind<FloatRange>::Read(nlohmann::json(0.5), range, context);
    EXPECT_EQ(range.min, 0.5f);
    EXPECT_EQ(range.max, 0.5f);
    FieldKind<FloatRange>::Read(nlohmann::json::parse("[0.1, 0.4]"), range, context);
    EXPECT_EQ(range.min, 0.1f);
    EXPECT_EQ(range.max, 0.4f);
    // Refused in turn: a pair in falling order, a list of one, and a string.
    for (const char* bad : {"[0.4, 0.1]", "[1]", "\"wide\""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(FieldKind<FloatRange>::Read(nlohmann::json::parse(bad), range, context),
                     FieldError);
    }
}

}  // namespace
}  // namespace Engine
