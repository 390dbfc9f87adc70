// The interface event system: ray casts against raycast targets topmost first, and button clicks
// made of a press and a release that both land on the button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Counts the presses of the operation its buttons are bound to.
class ClickProbe : public Component {
  public:
    // Buttons made by MakeButton share this counter, so a test that runs several cases sets it
    // back to 0 between them.
    int presses = 0;
    // Optional extra action for a press. It is tested before the call because calling an empty
    // std::function throws.
    std::function<void()> onPress;
    void OnPress() {
        ++presses;
        if (onPress) onPress();
    }
};

// GoogleTest builds a new fixture for each test, so a test starts with its own engine, one
// EventSystem and one probe. Tests add canvases and elements, queue finger events and run frames,
// then look at the ray cast results, the button state or the probe's count.
class EventSystemTest : public ::testing::Test {
  protected:
    Engine engine;
    // Declared after the engine it refers to, so it is constructed later and destroyed earlier.
    Input input{engine};
    ClickProbe* probe = nullptr;

    EventSystemTest() {
        Screen::Reset();
        // AddOnClick looks the operation up by this name, so it has to be registered before
        // MakeButton binds a button to it.
        engine.types().RegisterComponent<ClickProbe>("ClickProbe", [](TypeBuilder<ClickProbe>& t) {
            t.Operation("OnPress", &ClickProbe::OnPress);
        });
        engine.CreateObject("EventSystem")->AddComponent<EventSystem>();
        probe = engine.CreateObject("Probe")->AddComponent<ClickProbe>();
    }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        Canvas* canvas = engine.CreateObject(name)->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    // An element centred on `center` (pixels; the canvases here have a scale factor of 1).
    template <class G = Image>
    G* MakeElement(const std::string& name, Component& parent, Vec2 center, Vec2 size) {
        // With both anchors at the parent's lower left corner, sizeDelta is the full size and
        // anchoredPosition is measured from that corner. A child at (100, 100) in a 200 by 200
        // parent is therefore centred on it.
        GameObject* object = engine.CreateObject(name, &parent.transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = Vec2(0, 0);
        rect->sizeDelta = size;
        rect->anchoredPosition = center;
        return object->AddComponent<G>();
    }
    // Puts the Button on the same object as its Image, which is what a ray cast hits, and binds it
    // to the shared probe.
    Button* MakeButton(const std::string& name, Component& parent, Vec2 center, Vec2 size) {
        Image* image = MakeElement(name, parent, center, size);
        auto* button = image->gameObject().AddComponent<Button>();
        EXPECT_TRUE(button->AddOnClick(*probe, "OnPress"));
        return button;
    }

    // Only queues the event. Tests call Frame afterwards to have it take effect, and may queue
    // several events for one frame.
    void Finger(InputEventType type, Vec2 point, int64_t id = 0) {
        input.Push(InputEvent::Finger(type, id, point));
    }
    void Frame() { engine.Frame(1.0f / 30); }

    static std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
        std::vector<std::string> names;
        for (const RaycastResult& hit : hits) names.push_back(hit.gameObject->name());
        return names;
    }
};

TEST_F(EventSystemTest, RaycastAllListsTargetsTopmostFirst) {
    const Vec2 p(500, 500);
    // Made first but sorted above the order-0 canvas; equal orders stack in enabling order.
    Canvas* high = MakeCanvas("High", 1);
    MakeElement("HighPanel", *high, p, Vec2(50, 50));
    Canvas* base = MakeCanvas("Base", 0);
    MakeElement("Back", *base, p, Vec2(400, 400));
    Image* front = MakeElement("Front", *base, p, Vec2(100, 100));
    MakeElement<Text>("Label", *front, Vec2(50, 50), Vec2(100, 100));
    // This element and the next two lie over the point but must be skipped, each for a different
    // reason: not a raycast target, inactive object, disabled component.
    MakeElement("NoTarget", *base, p, Vec2(100, 100))->isRaycastTarget = false;
    MakeElement("Hidden", *base, p, Vec2(100, 100))->gameObject().SetActive(false);
    MakeElement("Disabled", *base, p, Vec2(100, 100))->SetEnabled(false);
    MakeElement("Elsewhere", *base, Vec2(900, 900), Vec2(100, 100));
    Canvas* later = MakeCanvas("Later", 1);
    MakeElement("LaterPanel", *later, p, Vec2(50, 50));
    // Order 9 would put this canvas first in the list, so its absence shows that inactive canvases
    // are left out.
    Canvas* off = MakeCanvas("Off", 9);
    MakeElement("OffPanel", *off, p, Vec2(50, 50));
    off->gameObject().SetActive(false);

    // Canvases come first by order, and Later precedes High because it was enabled after it.
    // Within the base canvas the list runs against drawing order, so the child Label precedes its
    // parent Front.
    EXPECT_EQ(Names(EventSystem::RaycastAll(p)),
              (std::vector<std::string>{"LaterPanel", "HighPanel", "Label", "Front", "Back"}));
    // Back spans x from 300 to 700 and Front from 450 to 550, so 320 hits Back alone.
    EXPECT_EQ(Names(EventSystem::RaycastAll(Vec2(320, 500))), std::vector<std::string>{"Back"});
    EXPECT_TRUE(EventSystem::IsPointerOverUI(Vec2(320, 500)));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(Vec2(100, 1800)));
}

// What a ray cast finds when every canvas is walked afresh: the answer the kept index must give.
std::vector<std::string> WalkedHits(Vec2 point) {
    // Canvases and their graphics are walked from the bottom up, and inserting at the front turns
    // that into topmost first, the order RaycastAll returns. A graphic without a RectTransform
    // counts as not hit.
    std::vector<std::string> names;
    for (const Canvas* canvas : Canvas::ActiveCanvases()) {
        for (const Graphic* graphic : canvas->Graphics()) {
            const RectTransform* rect = graphic->rectTransform();
            if (graphic->isRaycastTarget && rect && rect->ScreenRect().Contains(point)) {
                names.insert(names.begin(), graphic->gameObject().name());
            }
        }
    }
    return names;
}

TEST_F(EventSystemTest, RayCastsFollowTheInterfaceAsItChanges) {
    const Vec2 p(500, 500);
    const Vec2 q(800, 800);
    Canvas* base = MakeCanvas("Base", 0);
    Canvas* top = MakeCanvas("Top", 1);
    Button* play = MakeButton("Play", *base, p, Vec2(200, 200));
    Image* label = MakeElement("Label", *play, Vec2(100, 100), Vec2(50, 50));
    Image* panel = MakeElement("Panel", *top, p, Vec2(100, 100));
    MakeElement("Corner", *top, p, Vec2(20, 20));  // where the two canvases overlap
    panel->gameObject().SetActive(false);
    Image* badge = MakeElement("Badge", *base, q, Vec2(50, 50));
    GameObject* group = engine.CreateObject("Group", &base->transform());
    MakeElement("Grouped", *group->AddComponent<RectTransform>(), q, Vec2(100, 100));
    group->GetComponent<RectTransform>()->anchorMin = Vec2(0, 0);
    group->GetComponent<RectTransform>()->anchorMax = Vec2(1, 1);
    Image* stray = MakeElement("Stray", *probe, p, Vec2(10, 10));  // outside any canvas

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The changes add up: each runs on the state the previous ones left, so their order matters.
    // For example, the panel is shown again at its moved position, and enabling the label again
    // must not bring it back as a hit, since isRaycastTarget is still false.
    const Case cases[] = {
        {"a panel shown above", [&] { panel->gameObject().SetActive(true); }},
        {"the panel moved away", [&] { panel->rectTransform()->anchoredPosition = q; }},
        {"the panel hidden", [&] { panel->gameObject().SetActive(false); }},
        {"the panel shown again", [&] { panel->gameObject().SetActive(true); }},
        {"the button made non-interactable", [&] { play->isInteractable = false; }},
        {"the label no raycast target", [&] { label->isRaycastTarget = false; }},
        {"the label disabled", [&] { label->SetEnabled(false); }},
        {"the label enabled again", [&] { label->SetEnabled(true); }},
        {"the badge reparented under the top canvas",
         [&] { badge->transform().SetParent(&top->transform(), false); }},
        {"the group moved under the top canvas",
         [&] { group->transform().SetParent(&top->transform(), false); }},
        {"the group scaled up", [&] { group->transform().SetLocalScale(Vec3(4, 4, 1)); }},
        {"the base canvas sorted above", [&] { base->sortingOrder = 5; }},
        {"the top canvas disabled", [&] { top->SetEnabled(false); }},
        {"the top canvas enabled again", [&] { top->SetEnabled(true); }},
        {"a graphic moved into a canvas",
         [&] { stray->transform().SetParent(&base->transform(), false); }},
        {"a new graphic under the label",
         [&] { MakeElement("New", *label, Vec2(25, 25), Vec2(900, 900)); }},
        {"a canvas nested on the group", [&] { group->AddComponent<Canvas>()->sortingOrder = 9; }},
        {"the badge destroyed", [&] { engine.Destroy(&badge->gameObject()); }},
        {"a frame later, the badge gone", [&] { Frame(); }},
        {"the base canvas destroyed",
         [&] {
             engine.Destroy(&base->gameObject());
             Frame();
         }},
    };
    // Play spans 400 to 600 on both axes, Panel at first 450 to 550 and Corner 490 to 510. So
    // (560, 560) starts over Play but outside Panel, and (505, 505) lies within the overlap with
    // Corner. The last point is well away from these.
    const Vec2 points[] = {p, q, Vec2(560, 560), Vec2(505, 505), Vec2(100, 1800)};
    const auto expectAsWalked = [&] {
        for (const Vec2 point : points) {
            const std::vector<std::string> walked = WalkedHits(point);
            EXPECT_EQ(Names(EventSystem::RaycastAll(point)), walked);
            EXPECT_EQ(EventSystem::IsPointerOverUI(point), !walked.empty());
        }
    };
    // Asking once before the first change means that change already meets an index in use, so a
    // stale entry would show.
    expectAsWalked();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        expectAsWalked();
    }
    // Play was a child of the base canvas and went with it, so no pointer to it may remain,
    // although Corner on the top canvas is still there.
    EXPECT_EQ(EventSystem::ButtonAt(p), nullptr);
}

TEST_F(EventSystemTest, ButtonAtFollowsTheButtonsAsTheyChange) {
    const Vec2 on(540, 960);
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Button* button = MakeButton("Play", *canvas, on, Vec2(200, 100));
    EXPECT_EQ(EventSystem::ButtonAt(on), button);
    // A non-interactable button is not reported, though its image is still in place, and setting
    // the flag back is enough to restore it.
    button->isInteractable = false;
    EXPECT_EQ(EventSystem::ButtonAt(on), nullptr);
    button->isInteractable = true;
    Image* cover = MakeElement("Cover", *canvas, on, Vec2(50, 50));
    EXPECT_EQ(EventSystem::ButtonAt(on), nullptr) << "covered by a panel drawn later";
    cover->transform().SetParent(&button->transform(), false);
    EXPECT_EQ(EventSystem::ButtonAt(on), button) << "the cover is now part of the button";
    canvas->SetEnabled(false);
    EXPECT_EQ(EventSystem::ButtonAt(on), nullptr);
}

// The state is checked after every frame, with or without a new event, since the interface can
// change under a finger that stays still.
TEST_F(EventSystemTest, AButtonIsPressedWhileAFingerThatLandedOnItStaysOverIt) {
    const Vec2 on(540, 960);
    const Vec2 off(100, 100);
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Button* button = MakeButton("Play", *canvas, on, Vec2(200, 100));
    Image* cover = MakeElement("Cover", *canvas, on, Vec2(50, 50));
    cover->gameObject().SetActive(false);
    using T = InputEventType;
    // One step makes a change, runs a frame and then compares the button with the expected state.
    struct Step {
        std::function<void()> act;
        bool isPressed;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const auto finger = [&](T type, Vec2 point, int64_t id = 0) {
        // The values are captured by copy because the returned function runs long after this
        // call's parameters are gone.
        return [=, this] { Finger(type, point, id); };
    };
    const auto nothing = [] {};
    // Being pressed takes two things: the finger first landed on the button, and the button is
    // what lies under it now. Covering or moving the button ends the state and undoing that brings
    // it back, while a finger that landed elsewhere cannot start it by sliding on.
    const Case cases[] = {
        {"pressed and held still", {{finger(T::FingerDown, on), true}, {nothing, true}}},
        {"a panel shown over it and hidden again",
         {{finger(T::FingerDown, on), true},
          {[&] { cover->gameObject().SetActive(true); }, false},
          {[&] { cover->gameObject().SetActive(false); }, true}}},
        {"the button moved from under the finger",
         {{finger(T::FingerDown, on), true},
          {[&] { button->GetComponent<RectTransform>()->anchoredPosition = off; }, false},
          {[&] { button->GetComponent<RectTransform>()->anchoredPosition = on; }, true}}},
        {"landed elsewhere and slid on",
         {{finger(T::FingerDown, off), false}, {finger(T::FingerMove, on), false}}},
        {"a second finger passes over it",
         {{finger(T::FingerDown, on, 1), true},
          {finger(T::FingerDown, off, 2), true},
          {finger(T::FingerUp, on, 1), false},
          {finger(T::FingerMove, on, 2), false}}},
        {"made non-interactable while pressed",
         {{finger(T::FingerDown, on), true}, {[&] { button->isInteractable = false; }, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].act();
            Frame();
            EXPECT_EQ(button->isPressed(), c.steps[i].isPressed) << "after step " << i;
        }
        for (int i = 0; i < 3; ++i) {  // every finger lifts, the button is as it was
            input.CancelAll();
            Frame();
        }
        // The cases share one button, so whatever a case changes must be undone. The cover and
        // position cases do this in their own last step, and the flag is restored here.
        button->isInteractable = true;
        EXPECT_FALSE(button->isPressed());
    }
}

TEST_F(EventSystemTest, AClickNeedsThePressAndTheReleaseOnTheButton) {
    const Vec2 on(540, 960);
    const Vec2 off(100, 100);
    // The button spans x from 440 to 640. The label's local centre of 140 puts it at 580, spanning
    // 550 to 610, so this point is on the label while `on` at 540 is beside it.
    const Vec2 onLabel(580, 960);
    // The cover spans x from 400 to 480 and is drawn after the button, so it takes a press at 460
    // but leaves 540 free.
    const Vec2 covered(460, 960);
    struct Case {
        const char* name;
        // An inner list holds the events queued before one frame, and an empty one runs a frame
        // without new input.
        std::vector<std::vector<InputEvent>> frames;
        int clicks;
    };
    using T = InputEventType;
    const auto at = [](T type, Vec2 point, int64_t id = 0) {
        return InputEvent::Finger(type, id, point);
    };
    // A press and release queued together must still count as one click. Clicks are counted after
    // the whole case, so the test does not fix which frame delivers it.
    const Case cases[] = {
        {"press and release on it", {{at(T::FingerDown, on)}, {at(T::FingerUp, on)}}, 1},
        {"both in one frame", {{at(T::FingerDown, on), at(T::FingerUp, on)}, {}}, 1},
        {"slide off before the release",
         {{at(T::FingerDown, on)}, {at(T::FingerMove, off)}, {at(T::FingerUp, off)}},
         0},
        {"slide on from elsewhere", {{at(T::FingerDown, off)}, {at(T::FingerUp, on)}}, 0},
        {"press on its label, release on it",
         {{at(T::FingerDown, onLabel)}, {at(T::FingerUp, on)}},
         1},
        {"a panel drawn above covers it",
         {{at(T::FingerDown, covered)}, {at(T::FingerUp, covered)}},
         0},
        {"cancelled", {{at(T::FingerDown, on)}, {at(T::FingerCancel, on)}, {}}, 0},
        {"a second finger comes and goes meanwhile",
         {{at(T::FingerDown, on, 1)},
          {at(T::FingerDown, off, 2)},
          {at(T::FingerUp, off, 2)},
          {at(T::FingerUp, on, 1)}},
         1},
        {"a second finger's release on it is not the first one's",
         {{at(T::FingerDown, on, 1)}, {at(T::FingerDown, off, 2)}, {at(T::FingerUp, on, 2)}},
         0},
    };
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Button* button = MakeButton("Play", *canvas, on, Vec2(200, 100));
    MakeElement<Text>("Label", *button, Vec2(140, 50), Vec2(60, 60));
    MakeElement("Cover", *canvas, Vec2(440, 960), Vec2(80, 200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->presses = 0;
        for (const auto& events : c.frames) {
            for (const InputEvent& event : events) input.Push(event);
            Frame();
        }
        for (int i = 0; i < 3; ++i) {  // let every finger of the case lift
            input.CancelAll();
            Frame();
        }
        // Counted after the cancels, so a cancelled finger that wrongly clicked would show too. In
        // the last case the first finger is still down when it is cancelled.
        EXPECT_EQ(probe->presses, c.clicks);
    }
}

TEST_F(EventSystemTest, ButtonsThatAreOffTakeNoClicks) {
    const Vec2 on(540, 960);
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Button* outer = MakeButton("Outer", *canvas, on, Vec2(400, 400));
    // Centred in the outer button, so a tap at `on` reaches the inner one first.
    Button* inner = MakeButton("Inner", *outer, Vec2(200, 200), Vec2(100, 100));
    const auto tap = [&] {
        Finger(InputEventType::FingerDown, on);
        Frame();
        Finger(InputEventType::FingerUp, on);
        Frame();
    };
    inner->isInteractable = false;
    tap();
    EXPECT_EQ(probe->presses, 0) << "a non-interactable button still takes the press";
    // Only the Button component is disabled. Its Image still takes the ray, and the press goes on
    // to the parent button, although inner is still marked non-interactable.
    inner->SetEnabled(false);
    tap();
    EXPECT_EQ(probe->presses, 1) << "a disabled button passes the press to the one above";
    outer->isInteractable = false;
    tap();
    EXPECT_EQ(probe->presses, 1);
}

TEST_F(EventSystemTest, OnlyTheCurrentEventSystemClicksAndOperationsMayDestroyTheButton) {
    // If both event systems handled input, the two bindings would be called twice each and the
    // count would be 4, not 2.
    engine.CreateObject("SecondEventSystem")->AddComponent<EventSystem>();
    const Vec2 on(540, 960);
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Button* button = MakeButton("Play", *canvas, on, Vec2(200, 100));
    ASSERT_TRUE(button->AddOnClick(*probe, "OnPress"));  // two bindings: called in order
    EXPECT_FALSE(button->AddOnClick(*probe, "NoSuchOperation"));
    // Runs on the first binding's call, while the second is still to come, and then again on the
    // second. The button therefore has to outlive its own list of operations, and is expected to
    // be gone once the frame has ended.
    probe->onPress = [&] { engine.Destroy(&button->gameObject()); };
    Finger(InputEventType::FingerDown, on);
    Frame();
    Finger(InputEventType::FingerUp, on);
    Frame();
    EXPECT_EQ(probe->presses, 2);
    EXPECT_EQ(engine.Find("Play"), nullptr);
}

}  // namespace
}  // namespace engine
