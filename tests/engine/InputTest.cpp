// Touch input: SDL events through the translator into touches, one phase per finger per frame,
// finger ids as keys, and the mouse acting as a finger only when the setting is on.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/platform/EventPump.h"

namespace engine {
namespace {

// Drawable size in pixels, handed to every translation here; normalised finger positions scale by
// it, so x = 0.25 becomes 270.
const Vec2 Screen(1080, 1920);

// The device id is fixed at 7, so two events with the same finger id belong to one finger unless a
// test overwrites `touchId` afterwards.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Positions are in window coordinates with y growing downwards. `which` is the mouse id; passing
// SDL_TOUCH_MOUSEID marks the event as one SDL made from a touch.
SDL_Event MouseButtonEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                           Uint32 which = 0) {
    SDL_Event event{};
    event.button.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The button state stays zero, so a drag can't be told from hovering by this event alone; it
// depends on the press sent before it.
SDL_Event MouseMotionEvent(int x, int y) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// There is no default case, so a compiler with switch warnings on can point out a phase added
// later. Until it is named here it prints as "?" and fails the comparison.
std::string PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    return "?";
}

// An engine with its input service, fed through the SDL translator.
class InputRig {
  public:
    // Declared before `input`, which is constructed from it: members are built in this order and
    // destroyed in reverse, so the engine outlives its input service.
    Engine engine;
    Input input{engine};

    // An event that translates to nothing is dropped here, as it would be with no input at all.
    // With the default zero window, mouse coordinates count as drawable pixels unscaled.
    void Send(const SDL_Event& event, Vec2 window = Vec2(0, 0)) {
        if (auto record = SdlInputTranslator::Translate(event, Screen, window)) {
            input.Push(*record);
        }
    }
    // Runs a frame and returns its touches as "id:phase" words, oldest first.
    std::string Frame() {
        // The frame has to run before the touches are read: it turns the records pushed since the
        // last one into this frame's phases.
        engine.Frame(1.0f / 30);
        std::string words;
        for (const Touch& touch : input.touches()) {
            if (!words.empty()) words += ' ';
            words += std::to_string(touch.fingerId) + ":" + PhaseName(touch.phase);
        }
        return words;
    }
};

TEST(InputTest, PhaseSequencesFromSdlFingerEvents) {
    struct Case {
        const char* name;
        std::vector<std::vector<SDL_Event>> framesOfEvents;  // sent before each frame
        std::vector<std::string> expected;                   // touches seen in each frame
    };
    const SDL_FingerID f = 123456789012345;  // ids are keys, never small indices
    const auto down = [&](float x, float y) { return FingerEvent(SDL_FINGERDOWN, f, x, y); };
    const auto move = [&](float x, float y) { return FingerEvent(SDL_FINGERMOTION, f, x, y); };
    const auto up = [&](float x, float y) { return FingerEvent(SDL_FINGERUP, f, x, y); };
    // Each case has as many expected strings as frames, and an empty event list still runs a
    // frame. In the four-frame case the queue holds down, up, down, up; each waits for the one
    // before it to be shown, giving began, ended, began, ended, and the fifth frame is empty.
    const Case cases[] = {
        {"tap within one frame: began, then ended the next frame",
         {{down(.5f, .5f), up(.5f, .5f)}, {}, {}},
         {"0:began", "0:ended", ""}},
        {"press, move, hold, lift",
         {{down(.5f, .5f)}, {move(.6f, .5f)}, {}, {up(.6f, .5f)}, {}},
         {"0:began", "0:moved", "0:stationary", "0:ended", ""}},
        {"moves in the frame of the press wait for the next frame",
         {{down(.5f, .5f), move(.6f, .5f)}, {}, {}},
         {"0:began", "0:moved", "0:stationary"}},
        {"moves and the lift in one frame: the lift carries the movement",
         {{down(.5f, .5f)}, {move(.6f, .5f), up(.7f, .5f)}, {}},
         {"0:began", "0:ended", ""}},
        {"a motion that ends where it started is no move",
         {{down(.5f, .5f)}, {move(.6f, .5f), move(.5f, .5f)}},
         {"0:began", "0:stationary"}},
        {"two presses and lifts in one frame play out over four frames",
         {{down(.5f, .5f), up(.5f, .5f), down(.2f, .2f), up(.2f, .2f)}, {}, {}, {}, {}},
         {"0:began", "0:ended", "0:began", "0:ended", ""}},
        {"motion and lift of a finger that never landed are ignored",
         {{move(.5f, .5f), up(.5f, .5f)}, {}},
         {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so no finger or queued record is carried into the next one.
        InputRig rig;
        std::vector<std::string> seen;
        for (const auto& events : c.framesOfEvents) {
            for (const SDL_Event& event : events) rig.Send(event);
            seen.push_back(rig.Frame());
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(InputTest, PositionsAreBottomLeftPixelsAndDeltasFollowTheFinger) {
    InputRig rig;
    // Quarters and halves are exact in binary, so the expected pixels need no rounding. SDL
    // measures y from the top: 0.25 down is 480 pixels, which is 1920 - 480 = 1440 from the
    // bottom.
    rig.Send(FingerEvent(SDL_FINGERDOWN, 5, 0.25f, 0.25f));
    rig.Frame();
    ASSERT_EQ(rig.input.touchCount(), 1);
    EXPECT_EQ(rig.input.GetTouch(0).position, Vec2(270, 1440));
    EXPECT_EQ(rig.input.GetTouch(0).deltaPosition, Vec2(0, 0));

    // Normalised positions past the edges are clamped onto the screen.
    rig.Send(FingerEvent(SDL_FINGERMOTION, 5, 0.5f, 0.5f));
    // Both motions fall into one frame and the last position wins: x 1.2 clamps to 1080 and y -0.1
    // to the top edge, 1920. The delta spans the whole frame, from (270, 1440), hence (810, 480).
    rig.Send(FingerEvent(SDL_FINGERMOTION, 5, 1.2f, -0.1f));
    rig.Frame();
    EXPECT_EQ(rig.input.GetTouch(0).position, Vec2(1080, 1920));
    EXPECT_EQ(rig.input.GetTouch(0).deltaPosition, Vec2(810, 480));

    // The lift moves the finger without a motion event before it: y goes from 1920 to 960, so the
    // ended touch carries a delta of -960.
    rig.Send(FingerEvent(SDL_FINGERUP, 5, 1.0f, 0.5f));
    rig.Frame();
    EXPECT_EQ(rig.input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(rig.input.GetTouch(0).position, Vec2(1080, 960));
    EXPECT_EQ(rig.input.GetTouch(0).deltaPosition, Vec2(0, -960));
}

TEST(InputTest, FingersAreKeyedByDeviceAndIdAndGetTheLowestFreeId) {
    InputRig rig;
    rig.Send(FingerEvent(SDL_FINGERDOWN, 900, .1f, .1f));
    rig.Send(FingerEvent(SDL_FINGERDOWN, 42, .2f, .2f));
    EXPECT_EQ(rig.Frame(), "0:began 1:began");
    // The same finger id on another device is another finger.
    SDL_Event other = FingerEvent(SDL_FINGERDOWN, 900, .3f, .3f);
    other.tfinger.touchId = 8;
    rig.Send(other);
    // The ended touch still holds id 0 during this frame, so the finger that lands on the other
    // device gets 2.
    rig.Send(FingerEvent(SDL_FINGERUP, 900, .1f, .1f));
    EXPECT_EQ(rig.Frame(), "0:ended 1:stationary 2:began");
    // Id 0 is free again and is reused, yet the touch is listed last: the order follows when
    // touches began, not their ids.
    rig.Send(FingerEvent(SDL_FINGERDOWN, 77, .4f, .4f));
    EXPECT_EQ(rig.Frame(), "1:stationary 2:stationary 0:began");
}

TEST(InputTest, CancelAllEndsEveryTouchAndDropsQueuedRecords) {
    InputRig rig;
    rig.Send(FingerEvent(SDL_FINGERDOWN, 1, .1f, .1f));
    rig.Send(FingerEvent(SDL_FINGERDOWN, 2, .2f, .2f));
    rig.Send(FingerEvent(SDL_FINGERMOTION, 1, .5f, .5f));  // queued behind the press
    EXPECT_EQ(rig.Frame(), "0:began 1:began");
    // The motion still queued for finger 1 must not show up as a move. Both touches are reported
    // as canceled for one frame and are gone in the next.
    rig.input.CancelAll();
    EXPECT_EQ(rig.Frame(), "0:canceled 1:canceled");
    EXPECT_EQ(rig.Frame(), "");
}

TEST(InputTest, MouseActsAsAFingerOnlyWhenTheSettingIsOn) {
    InputRig rig;
    ASSERT_FALSE(rig.input.isMouseAsFinger());
    rig.Send(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 100, 200));
    rig.Send(MouseButtonEvent(SDL_MOUSEBUTTONUP, 100, 200));
    // Two frames are checked because a tap takes two to play out, began and then ended; a single
    // empty frame could miss the second half.
    EXPECT_EQ(rig.Frame(), "");
    EXPECT_EQ(rig.Frame(), "");

    rig.input.SetMouseAsFinger(true);
    rig.Send(MouseMotionEvent(10, 10));  // hovering is not touching
    rig.Send(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT));
    EXPECT_EQ(rig.Frame(), "");
    rig.Send(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 100, 200));
    EXPECT_EQ(rig.Frame(), "0:began");
    // The y axis is flipped as for fingers: 1920 - 200 = 1720.
    EXPECT_EQ(rig.input.GetTouch(0).position, Vec2(100, 1720));
    rig.Send(MouseMotionEvent(150, 200));
    EXPECT_EQ(rig.Frame(), "0:moved");
    rig.Send(MouseButtonEvent(SDL_MOUSEBUTTONUP, 150, 200));
    EXPECT_EQ(rig.Frame(), "0:ended");
    EXPECT_EQ(rig.Frame(), "");

    // Turning the setting off while the button is down takes the finger away.
    rig.Send(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 100, 200));
    EXPECT_EQ(rig.Frame(), "0:began");
    // The touch ends as canceled rather than ended, and the button release sent afterwards adds
    // nothing to it.
    rig.input.SetMouseAsFinger(false);
    rig.Send(MouseButtonEvent(SDL_MOUSEBUTTONUP, 100, 200));
    EXPECT_EQ(rig.Frame(), "0:canceled");
}

TEST(InputTest, MouseEventsMadeFromTouchesAreDroppedAndWindowCoordinatesScale) {
    // SDL can report one touch both as a finger and as a mouse event; letting the second through
    // would count the same finger twice.
    EXPECT_FALSE(SdlInputTranslator::Translate(
        MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), Screen));
    // A window of 540 x 960 points on a drawable of 1080 x 1920 pixels.
    const auto record = SdlInputTranslator::Translate(
        MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 270, 240), Screen, Vec2(540, 960));
    // Stops the test before an empty result is dereferenced. The scale is 1080 / 540 = 2, so (270,
    // 240) becomes (540, 480) from the top, and flipping y gives 1920 - 480 = 1440.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type, InputEventType::MouseDown);
    EXPECT_EQ(record->position, Vec2(540, 1440));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(SdlInputTranslator::Translate(key, Screen));
}

}  // namespace
// Only the scancode is filled in and the keycode stays zero, so the key has to be recognised by
// its scancode. A non-zero `repeat` marks a press generated by holding the key.
SDL_Event KeyEvent(SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat;
    return event;
}

// Escape and a phone's back button are the Back key, seen in the frame after the press only; a
// held key's repeats and other keys are not.
TEST(InputTest, EscapeAndThePhonesBackButtonAreTheBackKeyForOneFrame) {
    InputRig rig;
    const struct {
        SDL_Event event;
        bool isBack;
    } cases[] = {{KeyEvent(SDL_SCANCODE_ESCAPE), true},
                 {KeyEvent(SDL_SCANCODE_AC_BACK), true},
                 {KeyEvent(SDL_SCANCODE_ESCAPE, 1), false},
                 {KeyEvent(SDL_SCANCODE_A), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.event.key.keysym.scancode));
        rig.Send(c.event);
        rig.Frame();
        EXPECT_EQ(rig.input.GetKeyDown(Key::Back), c.isBack);
        // The second frame proves the press lasts for one frame, and leaves the shared rig clear
        // for the next case.
        rig.Frame();
        EXPECT_FALSE(rig.input.GetKeyDown(Key::Back));
    }
}

// The window losing the focus is leaving the game, as a minimise is: one pause notification
// however the platform reports it, and the focus back resumes.
TEST(InputTest, TheWindowLosingTheFocusPausesAndTheFocusBackResumes) {
    // Keeps every notification in order, so a repeated pause or resume shows up as an extra entry
    // and not just as the same final state.
    struct PauseLog : Component {
        std::vector<bool> notes;
        void OnApplicationPause(bool isPaused) override { notes.push_back(isPaused); }
    };
    InputRig rig;
    auto* log = rig.engine.CreateObject("Log")->AddComponent<PauseLog>();
    EventPump pump(rig.engine, &rig.input, nullptr);
    const auto windowEvent = [](SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        return event;
    };
    // Of the six events four change the state. Focus lost pauses, and minimised finds it already
    // paused; restored resumes, and focus gained finds it already running; the last lost and
    // gained pair adds one pause and one resume. No frame is run, so the notes arrive while the
    // events are handled.
    pump.Handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(pump.isPaused());
    pump.Handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    pump.Handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(pump.isPaused());
    pump.Handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    pump.Handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    pump.Handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(log->notes, (std::vector<bool>{true, false, true, false}));
}

}  // namespace engine
