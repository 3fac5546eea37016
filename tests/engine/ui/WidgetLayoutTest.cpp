/*
 * Checks where widgets land on a canvas for given anchors, pivots, offsets and scales, and how the
 * canvas itself sizes to a screen. The fixture loads a scene and adds a canvas with a 1000 x 2000
 * reference; each test then hangs rectangles under it and compares their placement with rectangles
 * worked out by hand. Expected values are in canvas units with y growing upwards, so a change to
 * the reference resolution changes them too.
 */
#include "WidgetTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Testing {
namespace {

// The five numbers of a RectTransform, as the cases write them.
struct Layout {
    // The cases fill these by position, and all five share one type, so reordering them would
    // still compile while changing what each case means.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

class WidgetLayoutTest : public WidgetTest {
protected:
    WidgetLayoutTest() {
        Load("Empty");
        canvas = &runtime.GetActiveScene().CreateObject("Canvas").AddComponent<Canvas>();
        canvas->referenceResolution = {1000.0f, 2000.0f};
    }

    GameObject& AddRect(GameObject& parent, const Layout& layout) {
        GameObject& object = runtime.GetActiveScene().CreateObject("Widget");
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = layout.anchorMin;
        rect.anchorMax = layout.anchorMax;
        rect.pivot = layout.pivot;
        rect.anchoredPosition = layout.anchoredPosition;
        rect.sizeDelta = layout.sizeDelta;
        return object;
    }

    Canvas* canvas = nullptr;
};

// The ASSERT keeps an empty placement from being dereferenced, but it leaves only this helper: the
// calling test goes on with its next check. `what` names the failing case in the output.
void ExpectRect(const std::optional<Placement>& placement, Rect expected, const char* what) {
    ASSERT_TRUE(placement) << what;
    const Rect rect = placement->GetRect();
    EXPECT_NEAR(rect.min.x, expected.min.x, 1e-3f) << what;
    EXPECT_NEAR(rect.min.y, expected.min.y, 1e-3f) << what;
    EXPECT_NEAR(rect.max.x, expected.max.x, 1e-3f) << what;
    EXPECT_NEAR(rect.max.y, expected.max.y, 1e-3f) << what;
}

TEST_F(WidgetLayoutTest, AnchorsPivotAndScalePlaceTheRectangle) {
    struct Case {
        const char* what;
        Layout layout;
        Vector3 scale;
        Rect expected;
    };
    // The anchors pick a point or span of the parent, anchoredPosition moves the pivot from there,
    // and sizeDelta is added to the span's size. In the first case the pivot lands at (500 + 10,
    // 1000 + 20), and half of 100 x 50 on either side gives 460..560 by 995..1045. In the
    // stretched one the span is 1000 x 2000, so the size is 900 x 1800. Mirroring about a lower
    // left pivot at x 500 turns 500..600 into 400..500, with min still below max.
    const Case cases[] = {
        {"pinned to the centre, moved",
         Layout{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}},
         Vector3(1),
         {{460, 995}, {560, 1045}}},
        {"stretched with margins",
         Layout{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -200}},
         Vector3(1),
         {{50, 100}, {950, 1900}}},
        {"pinned to the upper right corner by its own corner",
         Layout{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}},
         Vector3(1),
         {{800, 1900}, {1000, 2000}}},
        {"scaled about its pivot",
         Layout{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}},
         Vector3(2),
         {{400, 900}, {600, 1100}}},
        {"mirrored",
         Layout{{.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}},
         Vector3(-1, 1, 1),
         {{400, 1000}, {500, 1100}}},
    };
    for (const Case& c : cases) {
        GameObject& object = AddRect(canvas->GetGameObject(), c.layout);
        object.GetTransform().SetLocalScale(c.scale);
        ExpectRect(GetCanvasPlacement(object), c.expected, c.what);
    }
}

TEST_F(WidgetLayoutTest, ChildrenLayOutInsideTheirScaledParent) {
    GameObject& parent =
        AddRect(canvas->GetGameObject(), Layout{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    parent.GetTransform().SetLocalScale(Vector3(2));
    // The height taken off is in the parent's units as well: 100 - 20 = 80 units, doubled to 160,
    // so the child runs from y 100 to 260.
    GameObject& child = AddRect(parent, Layout{{0.5f, 0}, {1, 1}, {0, 0}, {10, 0}, {0, -20}});
    // The parent covers 100..500 x 100..300; the child is its right half less a strip on top,
    // offset by 10 of the parent's own units, that is 20 canvas units.
    ExpectRect(GetCanvasPlacement(child), {{320, 100}, {520, 260}}, "child");

    GameObject& loose = runtime.GetActiveScene().CreateObject("Loose");
    EXPECT_FALSE(GetCanvasPlacement(loose)) << "an object under no canvas has no rectangle";
}

TEST_F(WidgetLayoutTest, CanvasFitsPortraitAndLandscapeScreens) {
    canvas->referenceResolution = {1080.0f, 1920.0f};
    // Created once, before any screen size is set, so the loop also shows that the placement
    // follows later changes to the canvas.
    GameObject& corner =
        AddRect(canvas->GetGameObject(), Layout{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
    struct Case {
        Vector2 screen;
        float match;
        Vector2 canvasSize;
    };
    // The canvas size is the screen divided by a scale factor. Match 0 takes the factor from the
    // widths: 1920 / 1080 = 1.778, and 1080 / 1.778 gives 607.5 units of height. Match 1 takes it
    // from the heights: 1080 / 1920 = 0.5625, and 1920 / 0.5625 gives 3413.333 units of width.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, {1080, 1920}},    // the reference itself
        {{540, 960}, 0.0f, {1080, 1920}},      // a smaller phone: scaled, same layout
        {{1920, 1080}, 0.0f, {1080, 607.5f}},  // landscape keeping the width
        {{1920, 1080}, 1.0f, {3413.333f, 1920}},
    };
    for (const Case& c : cases) {
        canvas->SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->GetSize().x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(canvas->GetSize().y, c.canvasSize.y, 1e-2f);
        // A widget pinned to a corner stays in that corner on every screen.
        ExpectRect(GetCanvasPlacement(corner), {c.canvasSize - 100.0f, c.canvasSize}, "corner");
        // The window's upper left pixel is the canvas's upper left corner.
        EXPECT_NEAR(canvas->ScreenToCanvas({0, 0}).y, c.canvasSize.y, 1e-2f);
        EXPECT_NEAR(canvas->ScreenToCanvas(c.screen).x, c.canvasSize.x, 1e-2f);
    }
    // A screen with a zero side is refused with an exception.
    EXPECT_THROW(canvas->SetScreenSize({0, 100}), std::invalid_argument);
}

}  // namespace
}  // namespace Engine::Testing
