// The touch input service: queues the input records of a frame and, at the start of the next
// frame, turns them into the current touches, each with exactly one phase per frame, and the
// keys pressed since the last frame. The program
// creates one after the engine (`engine::Input input(engine);`); game code reads it through
// `Input::Current()`.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

class Input : public EngineSystem {
  public:
    // Plugs itself into the engine's input phase; destroy it before the engine.
    explicit Input(Engine& engine);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The service of this run, or null when the program made none.
    static Input* Current();

    // Queues a record for the next frame. Mouse records count only while the mouse acts as a
    // finger, and that setting is read here, as each record arrives.
    void Push(const InputEvent& event);
    // Ends every current touch with the Canceled phase next frame and drops the queued records
    // (e.g. when the app is paused and its fingers are lost).
    void CancelAll();

    // The touches of this frame, oldest first.
    int touchCount() const { return static_cast<int>(currentTouches.size()); }
    const Touch& GetTouch(int index) const { return currentTouches.at(index); }
    const std::vector<Touch>& touches() const { return currentTouches; }
    // True in the frame after the key was pressed (once however often it was pressed meanwhile).
    bool GetKeyDown(Key key) const;

    // Whether the left mouse button acts as one finger (off unless the window runner turns it
    // on). Turning it off cancels a mouse touch that is down.
    bool isMouseAsFinger() const { return isInputMouseAsFinger; }
    void SetMouseAsFinger(bool value);

    // Builds this frame's touches from the queued records.
    void BeginFrame() override;

  private:
    using FingerKey = std::pair<int64_t, int64_t>;  // device, finger
    struct LiveTouch {
        FingerKey key;
        Touch touch;
    };

    void PushMouse(const InputEvent& event);
    // Applies one record to its finger; false when the finger already has its phase this frame.
    bool Apply(const InputEvent& event, std::vector<FingerKey>& settled);
    LiveTouch* FindLive(const FingerKey& key);
    int FreeFingerId() const;

    Engine* owner;
    std::vector<InputEvent> queued;
    std::vector<LiveTouch> live;
    std::vector<Touch> currentTouches;
    std::vector<Key> pressedKeys;  // this frame's
    bool isInputMouseAsFinger = false;
    bool isMouseFingerDown = false;  // as of the records pushed so far
};

}  // namespace engine
