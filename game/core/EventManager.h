// The game's event bus: a process-wide broadcast of text ids with up to two untyped arguments.
// Every listener hears every event, in subscription order, inside the sender's call; the list
// outlives scene loads.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Portability.h"
#include "engine/core/Ref.h"

namespace engine {
class Component;
}

namespace game {

class EventManager {
  public:
    using Handler =
        std::function<void(std::string_view id, const std::any& obj, const std::any& obj2)>;

    static constexpr std::string_view SceneComplete = "SceneComplete";
    static constexpr std::string_view LevelInit = "LevelInit";
    static constexpr std::string_view LevelStart = "LevelStart";
    static constexpr std::string_view ChangedCoins = "ChangedCoins";      // new total, change
    static constexpr std::string_view ChangedMoney = "ChangedMoney";      // new total, change
    static constexpr std::string_view ChangedCrystal = "ChangedCrystal";  // new total, change
    static constexpr std::string_view LevelFailed = "LevelFailed";
    static constexpr std::string_view LevelWin = "LevelWin";
    static constexpr std::string_view ChangedUpgrade1 = "ChangedUpgrade1";
    static constexpr std::string_view ChangedUpgrade2 = "ChangedUpgrade2";
    static constexpr std::string_view ChangedUpgrade3 = "ChangedUpgrade3";

    // Appends a listener owned by `owner`; a destroyed owner's listener is never called.
    static void Subscribe(engine::Component* owner, Handler handler);
    // Removes the owner's most recent listener; nothing happens when it has none.
    static void Unsubscribe(const engine::Component* owner);
    // Calls every listener subscribed when the send begins; changes made by a listener apply to
    // later sends only. Also records the id with the engine's event trace.
    static void OnActionSend(std::string_view id, const std::any& obj = {},
                             const std::any& obj2 = {});
    static size_t ListenerCount();
    // How many listeners `owner` has.
    static size_t ListenerCount(const engine::Component* owner);

  private:
    struct Listener {
        const engine::Component* owner;
        engine::Ref<engine::Component> alive;  // reads empty once the owner is destroyed
        std::shared_ptr<const Handler> handler;
    };

    // The listeners in subscription order. Constant-initialised, so it is ready before any other
    // static and lasts as long as the process.
    static inline PICKFALL_CONSTINIT_CONTAINER std::vector<Listener> OnAction;
    // The snapshots of the sends under way, one per depth of sends made by listeners, kept with
    // their room between sends.
    static inline PICKFALL_CONSTINIT_CONTAINER std::vector<std::unique_ptr<std::vector<Listener>>>
        Snapshots;
    static inline size_t sendDepth = 0;
};

}  // namespace game
