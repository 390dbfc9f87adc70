// The leaderboard excerpt of the result windows: the three best rows, the player's row in green
// and enlarged, and the two rows below the player. It reads the leaderboard each time it is
// enabled and never changes it; enable it only after the level's score has been added.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace game {

struct HighScoresItem;
class UITableItem;

class UIHighScoresTable : public BaseGameEntity {
  public:
    static constexpr int YourScaleStep = 10;  // points the player's row grows at each refresh
    // Leaderboard rows the kept list has room for as made: the stored leaderboard is cut to far
    // fewer.
    static constexpr size_t ReservedRows = 32;

    UIHighScoresTable();

    engine::Ref<UITableItem> Top1;
    engine::Ref<UITableItem> Top2;
    engine::Ref<UITableItem> Top3;
    engine::Ref<UITableItem> Your;
    engine::Ref<UITableItem> Low1;
    engine::Ref<UITableItem> Low2;

    // Fills the six rows from the leaderboard and the player's coins. When the leaderboard has
    // fewer than three rows or none with the player's score, logs an error and writes nothing.
    void UpdateTable();

  protected:
    void OnEnable() override;

  private:
    // The leaderboard's rows in place order, kept with their room: the table is filled as the
    // level ends.
    std::vector<const HighScoresItem*> rowsInOrder;
};

}  // namespace game
