// The tool purchase button of the start window: a press buys one level-1 tool of the level's
// family for the level's price and puts it into a random free slot. It shows the tool's icon, the
// price and how many tools the coins pay for now against how many they paid for at its first
// refresh, and looks unavailable while the coins do not reach the price (it can still be pressed).
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

struct ToolMineConfig;

class UIButtonSpawnToolMine : public BaseGameEntity {
  public:
    engine::Ref<engine::Text> TextCost;   // the price of one tool
    engine::Ref<engine::Text> TextLimit;  // the purchase counter, e.g. 4/10
    engine::Ref<engine::Image> iconTool;  // the level-1 tool's sprite
    bool isFirstCost = true;              // until the first bound refresh has captured maxCost
    float maxCost = 0;                    // the coins at that refresh; never changed afterwards

    // Shows the icon, the price and the counter; captures maxCost the first time.
    void RefreshButton();
    // Buys one tool when the coins reach the price and a slot is free; bound to the press.
    void OnSpawnToolMine();

    // The counter's number of tools: the coins truncated and held within the int range as the
    // score is, divided by the price, truncated; 0 for a price of 0.
    static int64_t ToolsFor(float coins, int price);
    // Puts a tool's sprite on an icon, turned in world space as the tool's record asks; the
    // unlock window shows its tool the same way.
    static void ShowToolIcon(engine::Image& icon, const ToolMineConfig& tool);

  protected:
    void Start() override { RefreshButton(); }
    // Keeps the unavailable look in step with the coins, wherever they change.
    void Update() override;

  private:
    float Coins() const;
    // This object's button, kept between frames and looked up again only once it is gone.
    engine::Button* OwnButton();

    engine::Ref<engine::Button> keptButton;
};

}  // namespace game
