/*
 * Picks the step from the slots and coins; the enum's order keeps it from going back, so Drag
 * stays Drag when the standing asks for Buy.
 */
#include "game/ui/GuideStep.h"

#include <algorithm>

namespace game {

GuideStep::Step GuideStep::StepFor(const Standing& standing) {
    if (standing.isMerged) return Step::Play;
    if (standing.tools >= 2) return standing.hasPair ? Step::Drag : Step::Play;
    return standing.canBuy ? Step::Buy : Step::Play;
}

GuideStep::Step GuideStep::Follow(Step step, const Standing& standing) {
    if (step == Step::Done) return Step::Done;
    return std::max(step, StepFor(standing));
}

}  // namespace game
