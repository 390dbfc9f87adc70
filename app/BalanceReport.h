// The figures of a balance run: each level's games with and without merges and the campaign,
// counted into win rates, medians and spreads, and written out as a Markdown report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/BalanceGame.h"

namespace app {

class BalanceReport {
  public:
    // The median and the 10th and 90th percentiles of some values; all 0 for none.
    struct Spread {
        double median = 0;
        double low = 0;   // 10th percentile
        double high = 0;  // 90th percentile
    };
    // One level's figures.
    struct LevelFigures {
        int level = 0;
        int games = 0;         // with merges
        int won = 0;           // with merges
        int gamesNoMerge = 0;  // without merges
        int wonNoMerge = 0;
        Spread purse;           // paid out by the won games with merges
        Spread bought;          // tools bought in the games with merges
        Spread merged;          // merges made in the games with merges
        Spread seconds;         // game seconds from the press of play to the end, games with merges
        int campaignTries = 0;  // 0: the campaign did not get to the level
        double WinRate() const;
        double WinRateNoMerge() const;
    };

    BalanceReport(int firstLevel, int lastLevel, int seeds);

    // Counts a level game; a game whose process failed (no outcome) counts as lost.
    void Add(int level, uint32_t seed, bool isMerging,
             const std::optional<BalanceGame::LevelOutcome>& outcome);
    // The campaign's outcome; none when its process failed.
    void SetCampaign(const std::optional<BalanceGame::CampaignOutcome>& outcome);

    // The value below which `fraction` of the sorted values lie, between neighbours.
    static double Percentile(const std::vector<double>& sorted, double fraction);
    std::vector<LevelFigures> Figures() const;
    // The whole report; `seconds` and `processes` say how long it took and on how many.
    std::string Markdown(double seconds, int processes, float dt, int64_t frameCap) const;
    // One line: the mean win rates and the campaign's total.
    std::string Summary() const;
    int firstLevel() const { return reportFirstLevel; }
    int lastLevel() const { return reportLastLevel; }

  private:
    struct Game {
        int level = 0;
        uint32_t seed = 0;
        bool isMerging = true;
        bool isFailed = false;  // the process died without an outcome
        BalanceGame::LevelOutcome outcome;
    };
    static Spread SpreadOf(std::vector<double> values);
    // The games that hit the frame cap or whose process failed, named.
    std::vector<std::string> LostByFault() const;
    std::string CampaignLine() const;

    int reportFirstLevel;
    int reportLastLevel;
    int reportSeeds;
    std::vector<Game> games;
    std::optional<BalanceGame::CampaignOutcome> campaign;
    bool isCampaignFailed = false;
};

}  // namespace app
