// Which two tools may merge. Twins, two tools of one family (type) and one level, merge into the
// level's tool of the next level when they are below the top level, the level has that tool, and
// neither slot is held by a merge already. A drop of one twin on the other never swaps them: it
// merges them or leaves both where they are. The drag and merge of the player and the built-in
// player of the program both ask here.
#pragma once

namespace game {

class CellToolMineController;
class LevelController;
struct ToolMineConfig;

class MergeRule {
  public:
    static constexpr int MaxToolLevel = 5;  // the top level: its twins merge no further

    // Tools of one family and one level; false when either is unknown.
    static bool AreTwins(const ToolMineConfig* a, const ToolMineConfig* b);
    // Twins below the top level: as far as the tools alone tell, the two may merge.
    static bool AreMergeable(int familyA, int levelA, int familyB, int levelB);
    // A merge holds one of the slots: no drop between them acts.
    static bool IsEitherMerging(const CellToolMineController& a, const CellToolMineController& b);
    // The record a merge of the two slots' tools makes in `level`: the level's tool of the next
    // level for mergeable twins in free slots; none when they may not merge.
    static const ToolMineConfig* Result(const CellToolMineController& a,
                                        const CellToolMineController& b, LevelController& level);
};

}  // namespace game
