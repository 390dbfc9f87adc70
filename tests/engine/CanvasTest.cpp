/*
 * Checks the layout of UI rectangles in screen pixels, the scale factor behind it, and the order
 * in which canvases and their graphics are listed. The fixture builds a scaled root canvas on a
 * 540 x 960 screen, half the reference size, so lengths in reference units come out halved in
 * pixels. Elements hang below that canvas, and each rectangle is worked out from its anchors, its
 * parent's rectangle and the scales above it. Pixel rectangles have their origin at the bottom
 * left, with y going up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The match weight blends the logarithms of the two ratios. For 1080 x 2160 they are 1 and 1.125,
// so weight 0.5 gives sqrt(1.125), about 1.0607, where a plain average would give 1.0625. When
// both ratios agree, as for 540 x 960, the weight makes no difference.
TEST(CanvasScalerTest, BlendsWidthAndHeightRatiosOnALogScale) {
    const Vec2 reference(1080, 1920);
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    } cases[] = {
        {{1080, 1920}, 0, 1},
        {{1080, 1920}, 1, 1},
        {{540, 960}, 0.3f, 0.5f},
        {{1080, 2160}, 0, 1},
        {{1080, 2160}, 1, 1.125f},
        {{1080, 2160}, 0.5f, std::sqrt(1.125f)},
        // Twice as wide, as tall: halfway is the geometric mean, not the average.
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
        {{1536, 2048}, 1, 2048.0f / 1920},
        // Weights outside 0..1 are clamped.
        {{1080, 2160}, 2, 1.125f},
        {{1080, 2160}, -1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CanvasScaler::ScaleFactor(c.screen, reference, c.match), c.factor, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

class RectTransformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);  // half the reference: scale factor 0.5
        GameObject* root = engine.CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<RectTransform>();
    }
    void TearDown() override { Screen::Reset(); }

    // Without a parent the element goes directly under the root canvas.
    RectTransform* Element(const char* name, Transform* parent = nullptr) {
        GameObject* object =
            engine.CreateObject(name, parent ? parent : &canvas->gameObject().transform());
        return object->AddComponent<RectTransform>();
    }

    Engine engine;
    // Set by SetUp; the object it sits on is made through the engine above.
    Canvas* canvas = nullptr;
};

TEST_F(RectTransformTest, CanvasCoversTheScreen) {
    ExpectRect(canvas->GetComponent<RectTransform>()->ScreenRect(), {0, 0, 540, 960});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
}

// The size is the span between the anchors plus sizeDelta, and the pivot lands on the anchor point
// plus anchoredPosition. In the first case the centre is (270 + 50, 480 + 25) and the size 100 x
// 50, so the lower left corner is (270, 480). In the third the top-right corner is (535, 955),
// less 50 x 30.
TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected;
    } cases[] = {
        // Centred, 200 x 100 reference units moved by (100, 50): pixels are halved.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {100, 50}, {270, 480, 100, 50}},
        // Stretched over the parent with 20 units taken off each dimension.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {5, 5, 530, 950}},
        // Pinned to the top-right corner by its own top-right corner.
        {{1, 1}, {1, 1}, {1, 1}, {100, 60}, {-10, -10}, {485, 925, 50, 30}},
        // A bar along the bottom, 80 units high, its pivot at the bottom.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 20}, {0, 10, 540, 40}},
    };
    for (const Case& c : cases) {
        RectTransform* rect = Element("element");
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->sizeDelta = c.sizeDelta;
        rect->anchoredPosition = c.anchoredPosition;
        ExpectRect(rect->ScreenRect(), c.expected);
    }
}

TEST_F(RectTransformTest, ChildrenAreLaidOutInTheirParentWithItsScale) {
    RectTransform* panel = Element("panel");
    panel->anchorMin = panel->anchorMax = {0, 0};
    panel->pivot = {0, 0};
    panel->sizeDelta = {400, 200};
    panel->anchoredPosition = {100, 100};  // pixels 50, 50, 200 x 100
    RectTransform* child = Element("child", &panel->transform());
    // Spans the right half of the panel: from 50 + 100 = 150 across, 100 wide, at full height.
    child->anchorMin = {0.5f, 0};
    child->anchorMax = {1, 1};
    child->pivot = {0, 0};
    child->sizeDelta = {0, 0};
    ExpectRect(child->ScreenRect(), {150, 50, 100, 100});

    // Scaling the panel about its pivot scales what is inside it too.
    panel->transform().SetLocalScale({2, 2, 1});
    // The pivot is the lower left corner, so that corner stays at (50, 50) while the size doubles.
    // The child's left edge, half way across, moves to 50 + 200 = 250.
    ExpectRect(panel->ScreenRect(), {50, 50, 400, 200});
    ExpectRect(child->ScreenRect(), {250, 50, 200, 200});
    EXPECT_FLOAT_EQ(child->ScreenScale().x, 1.0f);  // 0.5 from the canvas, 2 from the panel

    // An object without a rect transform in between is skipped over.
    GameObject* plain = engine.CreateObject("plain", &panel->transform());
    RectTransform* grandchild = Element("grandchild", &plain->transform());
    grandchild->anchorMin = {0, 0};
    grandchild->anchorMax = {1, 1};
    // Stretched with nothing added, it must equal the nearest rectangle above it, which is the
    // panel's.
    grandchild->sizeDelta = {0, 0};
    ExpectRect(grandchild->ScreenRect(), panel->ScreenRect());
}

TEST_F(RectTransformTest, CanvasesDrawBySortOrderThenEnableOrder) {
    GameObject* top = engine.CreateObject("top");
    Canvas* topCanvas = top->AddComponent<Canvas>();
    topCanvas->sortingOrder = 5;
    GameObject* late = engine.CreateObject("late");
    Canvas* lateCanvas = late->AddComponent<Canvas>();
    // The sort order of 5 puts "top" last although it was made before "late"; the other two tie
    // and keep the order in which they were enabled.
    EXPECT_EQ(Canvas::ActiveCanvases(), (std::vector<Canvas*>{canvas, lateCanvas, topCanvas}));
    canvas->gameObject().SetActive(false);
    canvas->gameObject().SetActive(true);  // enabled again: now after "late"
    EXPECT_EQ(Canvas::ActiveCanvases(), (std::vector<Canvas*>{lateCanvas, canvas, topCanvas}));
    topCanvas->SetEnabled(false);
    EXPECT_EQ(Canvas::ActiveCanvases(), (std::vector<Canvas*>{lateCanvas, canvas}));
}

TEST_F(RectTransformTest, GraphicsAreListedInHierarchyOrderWithoutNestedCanvases) {
    RectTransform* panel = Element("panel");
    Image* back = panel->gameObject().AddComponent<Image>();
    RectTransform* label = Element("label", &panel->transform());
    Text* text = label->gameObject().AddComponent<Text>();
    RectTransform* hidden = Element("hidden", &panel->transform());
    hidden->gameObject().AddComponent<Image>();
    hidden->gameObject().SetActive(false);
    RectTransform* disabled = Element("disabled");
    disabled->gameObject().AddComponent<Image>()->SetEnabled(false);
    RectTransform* nested = Element("nested");
    // A canvas takes over the graphics on its own object as well as those below it, so the image
    // added next belongs to this canvas and not to the root.
    nested->gameObject().AddComponent<Canvas>();
    Image* nestedImage = nested->gameObject().AddComponent<Image>();
    RectTransform* last = Element("last");
    Image* lastImage = last->gameObject().AddComponent<Image>();

    // A parent comes before its children, so what lies behind is listed first. The image on the
    // inactive object, the disabled one and the nested canvas's are left out.
    EXPECT_EQ(canvas->Graphics(), (std::vector<Graphic*>{back, text, lastImage}));
    EXPECT_EQ(nested->GetComponent<Canvas>()->Graphics(), (std::vector<Graphic*>{nestedImage}));
    EXPECT_EQ(text->canvas(), canvas);
    EXPECT_EQ(text->rectTransform(), label);
}

}  // namespace
