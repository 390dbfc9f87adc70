// The tool purchase button of the shipped start window: what a press takes and places, when it
// does nothing, its price and counter texts, and its unavailable look.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fixtures/ToolLevel.h"
#include "game/ui/UIButtonSpawnToolMine.h"

namespace game {
namespace {

constexpr const char* BuyButton = "WindowStart/ButtonBuyTool";

class ToolPurchaseTest : public fixtures::ToolLevel {
  protected:
    UIButtonSpawnToolMine& Button() {
        return *engine.Find(std::string("-----UI-----/") + BuyButton)
                    ->GetComponent<UIButtonSpawnToolMine>();
    }
    std::string Text(const char* child) {
        return engine.Find(std::string("-----UI-----/") + BuyButton + "/" + child)
            ->GetComponent<engine::Text>()
            ->text;
    }
    // Presses the shipped button with a finger.
    void Press() { Tap(UiPoint(BuyButton)); }
    int ToolCount() {
        int count = 0;
        for (int i = 1; i <= SlotCount; ++i) count += LevelIn(i) > 0;
        return count;
    }
};

struct PurchaseCase {
    const char* name;
    int price;
    float coins;
    const char* counterBefore;
    bool isBought;
    float coinsAfter;
    const char* counterAfter;
};
// Cases print by name in test listings.
void PrintTo(const PurchaseCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolPurchaseCaseTest : public ToolPurchaseTest,
                             public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ToolPurchaseCaseTest, APressBuysWhenTheCoinsReachThePriceAndTheCounterFollows) {
    const PurchaseCase& c = GetParam();
    Load(c.price, 0, c.coins);
    EXPECT_EQ(Text("TextCost"), std::to_string(c.price));
    EXPECT_EQ(Text("TextLimit"), c.counterBefore);

    Press();

    EXPECT_EQ(ToolCount(), c.isBought ? 1 : 0);
    EXPECT_FLOAT_EQ(Session().PlayerData.GetCoins(), c.coinsAfter);
    EXPECT_FLOAT_EQ(Level().returnCoins, c.isBought ? float(c.price) : 0.0f);
    EXPECT_EQ(Text("TextLimit"), c.counterAfter);
    if (c.isBought) {
        // The new tool is a level-1 tool of the level's family, held under its slot's mount.
        for (int i = 1; i <= SlotCount; ++i) {
            const ToolMineController* tool = Slot(i).GetCurrentToolMine();
            if (!tool) continue;
            EXPECT_EQ(tool->toolMine->TypeIndex, 0);
            EXPECT_EQ(tool->transform().parent(), Slot(i).mountModel.Get());
            EXPECT_EQ(tool->transform().position(), Slot(i).transform().position());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolPurchaseCaseTest,
    ::testing::Values(PurchaseCase{"PriceEqualToTheCoins", 10, 10, "1/1", true, 0, "0/1"},
                      PurchaseCase{"OneCoinShort", 10, 9, "0/0", false, 9, "0/0"},
                      PurchaseCase{"FortyFiveAtTen", 10, 45, "4/4", true, 35, "3/4"},
                      PurchaseCase{"FractionsCutBeforeDividing", 10, 49.9f, "4/4", true, 39.9f,
                                   "3/4"},
                      PurchaseCase{"PriceZeroTakesNothing", 0, 5, "0/0", true, 5, "0/0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolPurchaseTest, FullSlotsTakeNoCoinsAndTheLastFreeSlotAlwaysGetsTheTool) {
    Load(1, 0, 20);
    for (int i = 1; i <= SlotCount - 1; ++i) Give(i, "pick_1");
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        engine.random().Seed(seed);
        Slot(SlotCount).DestroyTool();
        Frames(1);
        Press();
        EXPECT_EQ(LevelIn(SlotCount), 1) << "seed " << seed;
    }
    const float coins = Session().PlayerData.GetCoins();
    Press();
    EXPECT_FLOAT_EQ(Session().PlayerData.GetCoins(), coins);
    EXPECT_EQ(ToolCount(), SlotCount);
}

TEST_F(ToolPurchaseTest, PurchasesSpreadOverTheFreeSlotsAndCoinsWonLaterShowAboveTheFirstCount) {
    Load(1, 0, 44);
    engine.random().Seed(7);
    // Into an empty row, a purchase may land in any of the slots.
    std::set<int> chosen;
    for (int i = 0; i < 40; ++i) {
        Press();
        for (int slot = 1; slot <= SlotCount; ++slot) {
            if (!LevelIn(slot)) continue;
            chosen.insert(slot);
            Slot(slot).DestroyTool();
        }
        Frames(1);
    }
    EXPECT_EQ(chosen.size(), size_t(SlotCount));

    std::set<int> filled;
    for (int i = 0; i < 4; ++i) Press();
    for (int i = 1; i <= SlotCount; ++i) {
        if (LevelIn(i)) filled.insert(i);
    }
    EXPECT_EQ(filled.size(), 4u);
    EXPECT_EQ(Text("TextLimit"), "0/44");
    // Coins that arrive from elsewhere show at the next refresh; the right number stays.
    Session().PlayerData.SetCoins(50);
    Button().RefreshButton();
    EXPECT_EQ(Text("TextLimit"), "50/44");
}

TEST_F(ToolPurchaseTest, TheButtonLooksUnavailableWhileTheCoinsAreShortAndStillTakesPresses) {
    Load(10, 0, 9);
    engine::Button& button =
        *engine.Find(std::string("-----UI-----/") + BuyButton)->GetComponent<engine::Button>();
    engine::Image& face =
        *engine.Find(std::string("-----UI-----/") + BuyButton)->GetComponent<engine::Image>();
    EXPECT_TRUE(button.isDimmed);
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_EQ(face.color.r, face.color.g) << "an unavailable face is grey";

    Session().PlayerData.SetCoins(10);
    Frames(2);  // the button reads the coins after the face has been drawn for the frame
    EXPECT_FALSE(button.isDimmed);
    EXPECT_GT(face.color.r, face.color.b) << "the face has its own orange back";
}

// A button put in place of the first one, as a designer's tool may do while the level runs, is
// the one kept in step with the coins.
TEST_F(ToolPurchaseTest, AButtonPutInPlaceOfTheFirstIsTheOneKeptInStep) {
    Load(10, 0, 9);
    engine::GameObject& object = *engine.Find(std::string("-----UI-----/") + BuyButton);
    engine.Destroy(object.GetComponent<engine::Button>());
    Frames(1);
    engine::Button& replaced = *object.AddComponent<engine::Button>();
    replaced.isDimmed = false;
    Frames(2);
    EXPECT_TRUE(replaced.isDimmed);

    Session().PlayerData.SetCoins(10);
    Frames(2);
    EXPECT_FALSE(replaced.isDimmed);
}

// Coins that a save file can hold but no int can: the counter counts them as the leaderboard
// scores them, held within the int range, whatever the price.
TEST_F(ToolPurchaseTest, CoinsBeyondTheIntRangeCountAsTheNearestInt) {
    struct Case {
        float coins;
        int price;
        const char* counter;
    };
    const Case cases[] = {
        {1e19f, 1, "2147483647/2147483647"},
        {1e19f, -1, "-2147483647/-2147483647"},
        {std::numeric_limits<float>::infinity(), 2, "1073741823/1073741823"},
        {std::numeric_limits<float>::quiet_NaN(), 1, "0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins at " + std::to_string(c.price));
        Load(c.price, 0, c.coins);
        EXPECT_EQ(Text("TextLimit"), c.counter);
    }
}

}  // namespace
}  // namespace game
