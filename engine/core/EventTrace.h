// A tap on the named events of a run (bus events, "scene:NAME" loads) for runners and scripts that
// wait for them. Listeners are called synchronously as events are recorded.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class EventTrace {
  public:
    using Listener = std::function<void(std::string_view id)>;

    void Record(std::string_view id) {
        for (size_t i = 0; i < listeners.size(); ++i) listeners[i].second(id);
    }
    // Returns a token for RemoveListener.
    int AddListener(Listener listener) {
        listeners.emplace_back(++lastToken, std::move(listener));
        return lastToken;
    }
    void RemoveListener(int token) {
        std::erase_if(listeners, [token](const auto& entry) { return entry.first == token; });
    }

  private:
    std::vector<std::pair<int, Listener>> listeners;
    int lastToken = 0;
};

}  // namespace engine
