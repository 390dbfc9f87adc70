/*
 * Two slots are compared by their tools' records first, and the level is asked for the next tool
 * only when that pair passes. The slots are taken as const, so asking leaves them as they are and
 * the caller does the merging.
 */
#include "game/player/MergeRule.h"

#include "game/core/LevelController.h"
#include "game/data/ToolMineConfig.h"
#include "game/field/CellToolMineController.h"
#include "game/field/ToolMineController.h"

namespace game {

bool MergeRule::AreTwins(const ToolMineConfig* a, const ToolMineConfig* b) {
    return a && b && a->TypeIndex == b->TypeIndex && a->Level == b->Level;
}

bool MergeRule::AreMergeable(int familyA, int levelA, int familyB, int levelB) {
    // With MaxToolLevel at 5, two tools of level 4 pass and two of level 5 fail on the last test.
    return familyA == familyB && levelA == levelB && levelA < MaxToolLevel;
}

bool MergeRule::IsEitherMerging(const CellToolMineController& a, const CellToolMineController& b) {
    return a.isMergeActive || b.isMergeActive;
}

const ToolMineConfig* MergeRule::Result(const CellToolMineController& a,
                                        const CellToolMineController& b, LevelController& level) {
    const ToolMineController* toolA = a.GetCurrentToolMine();
    const ToolMineController* toolB = b.GetCurrentToolMine();
    if (!toolA || !toolB || IsEitherMerging(a, b)) return nullptr;
    // Either record may be null: AreTwins rejects that first, so the dereferences after it run
    // only with both set.
    const ToolMineConfig* kindA = toolA->toolMine;
    const ToolMineConfig* kindB = toolB->toolMine;
    if (!AreTwins(kindA, kindB) ||
        !AreMergeable(kindA->TypeIndex, kindA->Level, kindB->TypeIndex, kindB->Level)) {
        return nullptr;
    }
    // Looked up only for a pair that may merge: a level without the record logs the lack.
    return level.GetTollMine(kindA->Level + 1);
}

}  // namespace game
