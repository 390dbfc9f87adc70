// The guided first level: on a player's first level a pointing hand shows what to do, one step at
// a time (buy two tools, drag one onto the other, play), and a dim frame darkens the screen around
// the step's control. The frame and the hand take no touches, so nothing the player may do is
// blocked. Once play is pressed in the guide's level (or the level ends) the guide is done for
// good, kept in the preferences; a player whose loaded save shows earlier play is never guided.
#pragma once

#include <any>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"
#include "game/ui/GuideStep.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class CellToolMineController;
class GridController;

class UIGuide : public BaseGameEntity {
  public:
    // The preference that holds 1 once the guide is done, 0 while it is still to be shown.
    static constexpr const char* DoneKey = "guide done";

    engine::Ref<engine::RectTransform> buttonBuy;
    engine::Ref<engine::RectTransform> buttonPlay;
    engine::Ref<engine::GameObject> hint;  // the line of text the guide replaces while it shows
    // The hand, its pivot at the fingertip.
    engine::Ref<engine::RectTransform> hand;
    // The dim frame: four bands around the step's control.
    engine::Ref<engine::RectTransform> dimBottom;
    engine::Ref<engine::RectTransform> dimTop;
    engine::Ref<engine::RectTransform> dimLeft;
    engine::Ref<engine::RectTransform> dimRight;
    float holeMargin = 20;     // reference units of light around a button
    float slotReach = 75;      // reference units of light around a tool to drag
    float tapSeconds = 0.9f;   // one press of the hand
    float tapDepth = 36;       // reference units the hand dips to press
    float dragSeconds = 1.8f;  // one drag from a tool to the other and the rest after it

    GuideStep::Step GetStep() const { return step; }
    // The part of the screen the dim frame leaves bright, in pixels.
    const engine::Rect& GetHole() const { return hole; }

    // Play pressed, or the level ended: the guide is done.
    void GetAction(std::string_view id, const std::any& obj, const std::any& obj2) override;

  protected:
    void Awake() override { isEventCheck = true; }
    void OnEnable() override;
    void Update() override;

  private:
    // Reads (and on the first run records) whether the guide is done; true when it is.
    bool IsDoneForThisPlayer();
    void Finish();
    void ShowGuide(bool isShown);
    GuideStep::Standing ReadStanding(const GridController& grid);
    // The first two held tools that may merge become the drag's ends; false when none may.
    bool FindPair(const std::vector<CellToolMineController*>& held);
    void Show();
    void ShowTap(const engine::RectTransform* control);
    void ShowDrag();
    void PlaceHole(const engine::Rect& bright);
    void PlaceBand(engine::RectTransform* band, const engine::Rect& pixels) const;
    void PlaceHand(const engine::Vec2& fingertip) const;
    // A slot's tool on the screen, in pixels.
    static engine::Vec2 SlotPoint(const CellToolMineController& slot);

    GuideStep::Step step = GuideStep::Step::Buy;
    bool isChecked = false;
    float clock = 0;
    engine::Ref<CellToolMineController> dragFrom;
    engine::Ref<CellToolMineController> dragTo;
    engine::Rect hole;
    // This object's own rectangle (pixels) and scale, read once per shown frame.
    engine::Rect rootRect;
    engine::Vec2 rootScale{1};
};

}  // namespace game
