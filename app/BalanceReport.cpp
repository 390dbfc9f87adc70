/*
 * Keeps the raw outcome of every level game and of one campaign, and works out the figures only
 * when text is asked for. Add and SetCampaign just store what they are given. Figures then walks
 * the stored games for each level of the range and turns them into win rates and spreads. Summary
 * and Markdown each call it afresh, so a game added later shows in the next text but not in one
 * already written. Games without an outcome stay in the list and weigh on the win rates, but are
 * kept out of the spreads.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace app {

namespace {

// Whole numbers without decimals, others with one.
std::string Number(double value) {
    char text[32];
    // Rounding comes before the test for a whole number, so that 2.96 becomes 3 and prints as "3",
    // not "3.0", while 2.94 prints as "2.9".
    const double rounded = std::round(value * 10) / 10;
    if (rounded == std::floor(rounded)) {
        std::snprintf(text, sizeof text, "%.0f", rounded);
    } else {
        std::snprintf(text, sizeof text, "%.1f", rounded);
    }
    return text;
}

// Takes a share, not a percentage: 2 wins in 3 games is 0.6667 and gives "66.7%".
std::string Percent(double rate) {
    return Number(rate * 100) + "%";
}

std::string SpreadText(const BalanceReport::Spread& spread) {
    return Number(spread.median) + " (" + Number(spread.low) + "-" + Number(spread.high) + ")";
}

// A level without games has rate 0 instead of dividing by zero. The cast comes before the division
// because two ints would drop the fraction: 3 of 4 must give 0.75, not 0.
double Rate(int won, int games) {
    return games > 0 ? static_cast<double>(won) / games : 0;
}

}  // namespace

double BalanceReport::LevelFigures::WinRate() const {
    return Rate(won, games);
}

double BalanceReport::LevelFigures::WinRateNoMerge() const {
    return Rate(wonNoMerge, gamesNoMerge);
}

BalanceReport::BalanceReport(int firstLevel, int lastLevel, int seeds)
    : reportFirstLevel(firstLevel), reportLastLevel(lastLevel), reportSeeds(seeds) {}

void BalanceReport::Add(int level, uint32_t seed, bool isMerging,
                        const std::optional<BalanceGame::LevelOutcome>& outcome) {
    // The values follow the order in which Game declares its fields. A game without an outcome
    // gets a default one, so isFailed has to be checked before its figures are taken as measured.
    Game game{level, seed, isMerging, !outcome, outcome.value_or(BalanceGame::LevelOutcome{})};
    games.push_back(game);
}

// An empty outcome here means a failed campaign, whereas never calling this means none was played.
// The optional is empty in both cases, so the flag is what tells CampaignLine which it was.
void BalanceReport::SetCampaign(const std::optional<BalanceGame::CampaignOutcome>& outcome) {
    campaign = outcome;
    isCampaignFailed = !outcome;
}

// Needs values in ascending order and a fraction from 0 to 1. The place may fall between two
// values, and the result is then taken in proportion: for 10, 20, 30, 40 and 0.9 the place is 2.7,
// so it is 30 + 10 * 0.7 = 37.
double BalanceReport::Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const double place = fraction * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(place));
    // At fraction 1, or with a single value, the lower neighbour is already the last one; the
    // limit keeps the upper index inside the vector.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (place - static_cast<double>(below));
}

// The vector is taken by value, so sorting it leaves the caller's order alone. The results stand
// in the order of Spread's fields: median, low, high.
BalanceReport::Spread BalanceReport::SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {Percentile(values, 0.5), Percentile(values, 0.1), Percentile(values, 0.9)};
}

// Gives one row for each level of the range, in order, even for a level with no games. Games of
// levels outside the range are left out.
std::vector<BalanceReport::LevelFigures> BalanceReport::Figures() const {
    std::vector<LevelFigures> figures;
    for (int level = reportFirstLevel; level <= reportLastLevel; ++level) {
        LevelFigures row;
        row.level = level;
        std::vector<double> purse, bought, merged, seconds;
        for (const Game& game : games) {
            if (game.level != level) continue;
            // A game stopped at the frame cap is not a win, whatever its outcome says.
            const bool isWon = !game.isFailed && game.outcome.isWon && !game.outcome.isCapped;
            // Games without merges feed only their own win rate and go no further, so the spreads
            // below describe games with merges alone.
            if (!game.isMerging) {
                ++row.gamesNoMerge;
                row.wonNoMerge += isWon;
                continue;
            }
            // Counted before failed games are skipped, so a failed process lowers the win rate.
            ++row.games;
            row.won += isWon;
            if (isWon) purse.push_back(game.outcome.purse);
            // A failed game measured nothing, and its default values would distort the spreads.
            // Games lost normally or at the cap do stay in these three.
            if (game.isFailed) continue;
            bought.push_back(game.outcome.bought);
            merged.push_back(game.outcome.merged);
            seconds.push_back(game.outcome.seconds);
        }
        row.purse = SpreadOf(purse);
        row.bought = SpreadOf(bought);
        row.merged = SpreadOf(merged);
        row.seconds = SpreadOf(seconds);
        // Tries are stored from level 1 at index 0, so level 3 reads index 2. A level beyond the
        // stored tries keeps 0.
        const size_t index = static_cast<size_t>(level - 1);
        if (campaign && index < campaign->tries.size()) row.campaignTries = campaign->tries[index];
        figures.push_back(row);
    }
    return figures;
}

// Lists games with and without merges in the order they were added. Ordinary losses are not named.
std::vector<std::string> BalanceReport::LostByFault() const {
    std::vector<std::string> named;
    for (const Game& game : games) {
        if (!game.isFailed && !game.outcome.isCapped) continue;
        named.push_back("Level " + std::to_string(game.level) + ", seed " +
                        std::to_string(game.seed) +
                        (game.isMerging ? ", with merges" : ", without merges") +
                        (game.isFailed ? ": its process failed" : ": reached the frame cap"));
    }
    return named;
}

std::string BalanceReport::CampaignLine() const {
    // Tested first because a failed campaign also has no outcome and would otherwise read as one
    // never played.
    if (isCampaignFailed) return "the campaign's process failed";
    if (!campaign) return "no campaign was played";
    const int total = std::accumulate(campaign->tries.begin(), campaign->tries.end(), 0);
    // A stuck level of 0 stands for a campaign that got through. It has to be handled before the
    // index below subtracts 1 from it.
    if (campaign->stuckLevel == 0) {
        return "the campaign won level " + std::to_string(reportLastLevel) + " after " +
               std::to_string(total) + " tries in all";
    }
    const size_t index = static_cast<size_t>(campaign->stuckLevel - 1);
    const int tries = index < campaign->tries.size() ? campaign->tries[index] : 0;
    return "the campaign gave up at level " + std::to_string(campaign->stuckLevel) + " after " +
           std::to_string(tries) + " tries there" +
           (campaign->isCapped ? " (a try reached the frame cap)" : "") + ", " +
           std::to_string(total) + " tries in all";
}

// Each level weighs the same, however many games it had: rates of 100% and 50% on two levels give
// 75%.
std::string BalanceReport::Summary() const {
    const std::vector<LevelFigures> figures = Figures();
    double rate = 0, rateNoMerge = 0;
    for (const LevelFigures& row : figures) {
        rate += row.WinRate();
        rateNoMerge += row.WinRateNoMerge();
    }
    // With an empty level range there are no rows, and dividing by at least 1 gives 0% for both
    // rates.
    const double count = std::max<double>(static_cast<double>(figures.size()), 1);
    return "levels " + std::to_string(reportFirstLevel) + "-" + std::to_string(reportLastLevel) +
           ": won " + Percent(rate / count) + " with merges and " + Percent(rateNoMerge / count) +
           " without (means over the levels); " + CampaignLine() + "; " +
           std::to_string(LostByFault().size()) +
           " games lost at the frame cap or by a failed process";
}

// The time of one frame, dt, must not be zero, since the frame rate shown is 1 / dt: 0.02 gives
// 50.
std::string BalanceReport::Markdown(double seconds, int processes, float dt,
                                    int64_t frameCap) const {
    const std::string seeds = std::to_string(reportSeeds);
    std::string text = "# Balance report\n\n";
    text += "Levels " + std::to_string(reportFirstLevel) + " to " +
            std::to_string(reportLastLevel) + ", each played " + seeds + " times with merges and " +
            seeds + " times without (seeds 1 to " + seeds +
            "), every game from a new player's save at the level, with the level's minimum "
            "coins; then one campaign (seed " +
            std::to_string(BalanceGame::CampaignSeed) + ") from a new game through level " +
            std::to_string(reportLastLevel) +
            ", retrying each lost level. Played by the built-in player at frames of " +
            Number(1 / dt) + " per second; a game that reaches " + std::to_string(frameCap) +
            " frames counts as lost. Measured in " + Number(seconds) + " s on " +
            std::to_string(processes) + " processes at a time.\n\n";
    text +=
        "Purse: the coins a won game paid out. Tools bought, merges and seconds (from the "
        "press of play to the end) are of the games with merges. Each figure is the median, "
        "with the 10th to 90th percentile.\n\n";
    text +=
        "| Level | Won | Won without merges | Purse at a win | Tools bought | Merges | "
        "Seconds to the end | Campaign tries |\n";
    // The header, this alignment row and each row below need the same eight cells, so a new column
    // has to be added in all three.
    text += "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const LevelFigures& row : Figures()) {
        // A level without a win shows "-" for the purse, as a spread of zeros would read as wins
        // that paid nothing. A campaign that has no tries at the level shows "-" too.
        text += "| " + std::to_string(row.level) + " | " + Percent(row.WinRate()) + " | " +
                Percent(row.WinRateNoMerge()) + " | " +
                (row.won > 0 ? SpreadText(row.purse) : std::string("-")) + " | " +
                SpreadText(row.bought) + " | " + SpreadText(row.merged) + " | " +
                SpreadText(row.seconds) + " | " +
                (row.campaignTries > 0 ? std::to_string(row.campaignTries) : "-") + " |\n";
    }
    text += "\nSummary: " + Summary() + ".\n";
    const std::vector<std::string> faults = LostByFault();
    text += "\nLost at the frame cap or by a failed process:" +
            std::string(faults.empty() ? " none.\n" : "\n\n");
    for (const std::string& fault : faults) text += "- " + fault + "\n";
    // Sums the campaign's errors and those of all games, with and without merges; the paragraph is
    // written only when there are some.
    int errors = campaign ? campaign->errors : 0;
    for (const Game& game : games) errors += game.outcome.errors;
    if (errors > 0) {
        text += "\nThe games logged " + std::to_string(errors) +
                " error lines; play one with the program to read them.\n";
    }
    return text;
}

}  // namespace app
