// The steps of the guided first level and the rule that moves between them. The guide follows
// what stands in the slots rather than counting the player's actions, so a player who goes ahead
// of it (buys more, merges early) finds it at the step that is left to do, and it never goes back.
#pragma once

namespace game {

class GuideStep {
  public:
    enum class Step { Buy, Drag, Play, Done };

    // What the slots and the coins show before play.
    struct Standing {
        int tools = 0;          // tools standing in the slots
        bool isMerged = false;  // a tool above level 1 stands: a merge has been made
        bool hasPair = false;   // two standing tools may merge
        bool canBuy = false;    // the coins pay for a tool and a slot is free
    };

    // The step after `step` for what stands now: never an earlier one, and Done stays Done.
    // Two tools standing ask for the drag; a merge made asks for play; a step the player cannot
    // take (no coins for a second tool, no pair to merge) gives way to play.
    static Step Follow(Step step, const Standing& standing);

  private:
    static Step StepFor(const Standing& standing);
};

}  // namespace game
