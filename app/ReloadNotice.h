// The watch's word on screen: a strip of text across the top of the game, above every interface,
// that shows why changed content was refused for a few seconds and then hides. Touches pass
// through it. Kept across scene loads.
#pragma once

#include <string>

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace app {

class ReloadNotice {
  public:
    // How long a message stays on screen, in real seconds.
    static constexpr double ShownSeconds = 5;

    explicit ReloadNotice(engine::Engine& engine);
    // Shows `message` from real time `now` (seconds).
    void Show(const std::string& message, double now);
    // Hides the message once its time is up.
    void Update(double now);
    bool isShown() const;
    const std::string& message() const;

  private:
    engine::GameObject* root = nullptr;
    engine::Text* label = nullptr;
    double hideAt = 0;
};

}  // namespace app
