// One row of the leaderboard excerpt: its place, name and score labels, with the colour and the
// size the table gives the player's own row.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

struct HighScoresItem;

class UITableItem : public engine::Component {
  public:
    // The filler of all three labels of a row that has nothing to show.
    static constexpr const char* EmptyText = "-----";

    engine::Ref<engine::Text> Place;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Score;

    // Sets the text colour of the three labels.
    void SetColor(const engine::Color& color);
    // Adds `value` to the font size of each label; every call enlarges them again.
    void SetScale(int value);

    // Shows a leaderboard row: its place, its name as stored and its score.
    void Show(const HighScoresItem& row);
    // Shows the filler in all three labels.
    void ShowEmpty();

  private:
    void SetTexts(const std::string& place, const std::string& name, const std::string& score);
};

}  // namespace game
