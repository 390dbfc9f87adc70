/*
 * Builds the drawing as one string, element by element. Later SVG elements paint over earlier
 * ones, so the background comes first, then title, legend and grid, and last the bars and the
 * purse line. Vertical positions grow downwards, which is why heights are subtracted from the
 * baseline. Win rates and purses share the plot's height but have scales of their own: a rate is a
 * share of 1, a purse a share of the rounded top that Axes also labels.
 */
#include "app/BalanceChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

// The margins leave a plot of 900 - 80 - 90 = 730 by 480 - 70 - 70 = 340, with its baseline at
// 410. Axes and Svg both build on these values.
constexpr double Width = 900;
constexpr double Height = 480;
constexpr double Left = 80;
constexpr double Right = 90;
constexpr double Top = 70;
constexpr double Bottom = 70;
constexpr const char* MergeColour = "#3a7bd5";
constexpr const char* NoMergeColour = "#e39b2d";
constexpr const char* PurseColour = "#2e9e5b";

// One decimal is enough for positions: 34.567 becomes 34.6.
std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The text goes in unescaped, so it must hold no characters special to XML; the callers pass fixed
// words and numbers. `y` is the line the letters stand on, not their top.
std::string Label(double x, double y, const std::string& text, const std::string& extra = "") {
    return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" " + extra + ">" + text + "</text>\n";
}

// `x` and `y` are the upper left corner, so a bar starts at the baseline minus its height.
std::string Rect(double x, double y, double w, double h, const char* colour) {
    return "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" +
           Num(h) + "\" fill=\"" + colour + "\"/>\n";
}

// `style` must set a stroke, as SVG draws a line without one invisibly.
std::string Line(double x1, double y1, double x2, double y2, const std::string& style) {
    return "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
           Num(y2) + "\" " + style + "/>\n";
}

// A tick's value: whole numbers without decimals.
std::string Tick(double value) {
    // 40 is written as 40 and 0.4 as 0.4; small axis tops lead to such fractions.
    char text[32];
    std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.1f", value);
    return text;
}

// A round top for the coin axis: 1, 2 or 5 times a power of ten, at least `most`.
double RoundTop(double most) {
    // No purse at all still needs a top above zero: the logarithm below and the division by the
    // top in Svg depend on it.
    if (most <= 0) return 10;
    const double power = std::pow(10, std::floor(std::log10(most)));
    // For 340 the power is 100; 100 and 200 fall short, so the top is 500. For 700 the step of 10
    // gives 1000.
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= most) return step * power;
    }
    return 10 * power;
}

std::string Legend() {
    std::string svg;
    // The swatches start 11 above the text's line and the sample line lies 4 above it, to sit
    // level with the words.
    const double y = 48;
    svg += Rect(Left, y - 11, 14, 14, MergeColour);
    svg += Label(Left + 20, y, "Won with merges (%)");
    svg += Rect(Left + 200, y - 11, 14, 14, NoMergeColour);
    svg += Label(Left + 220, y, "Won without merges (%)");
    svg += Line(Left + 420, y - 4, Left + 444, y - 4,
                std::string("stroke=\"") + PurseColour + "\" stroke-width=\"3\"");
    svg += Label(Left + 450, y, "Median purse at a win (coins)");
    return svg;
}

std::string Axes(double plotWidth, double plotHeight, double purseTop) {
    std::string svg;
    const double baseline = Top + plotHeight;
    // Six grid lines serve both axes. Tick 2 lies at 410 - 340 * 2 / 5 = 274 and reads 40 on the
    // left and, with a top of 500, 200 on the right.
    for (int tick = 0; tick <= 5; ++tick) {
        const double y = baseline - plotHeight * tick / 5;
        svg += Line(Left, y, Left + plotWidth, y, "stroke=\"#dddddd\"");
        svg += Label(Left - 8, y + 4, std::to_string(tick * 20), "text-anchor=\"end\"");
        svg +=
            Label(Left + plotWidth + 8, y + 4, Tick(purseTop * tick / 5), "text-anchor=\"start\"");
    }
    svg += Line(Left, Top, Left, baseline, "stroke=\"#333333\"");
    svg += Line(Left, baseline, Left + plotWidth, baseline, "stroke=\"#333333\"");
    svg += Line(Left + plotWidth, Top, Left + plotWidth, baseline, "stroke=\"#333333\"");
    svg += Label(Left + plotWidth / 2, Height - 20, "Level", "text-anchor=\"middle\"");
    const std::string middle = Num(Top + plotHeight / 2);
    // The rotation is centred on the label's own position, so it turns in place. Moving the label
    // means changing both pairs of numbers.
    svg += Label(24, Top + plotHeight / 2, "Win rate (%)",
                 "text-anchor=\"middle\" transform=\"rotate(-90 24 " + middle + ")\"");
    const std::string right = Num(Width - 22);
    svg += Label(Width - 22, Top + plotHeight / 2, "Median purse at a win (coins)",
                 "text-anchor=\"middle\" transform=\"rotate(90 " + right + " " + middle + ")\"");
    return svg;
}

}  // namespace

std::string BalanceChart::Svg(const std::vector<BalanceReport::LevelFigures>& figures) {
    const double plotWidth = Width - Left - Right;
    const double plotHeight = Height - Top - Bottom;
    const double baseline = Top + plotHeight;
    double mostPurse = 0;
    for (const auto& row : figures) mostPurse = std::max(mostPurse, row.purse.median);
    const double purseTop = RoundTop(mostPurse);

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(Width) +
                      "\" height=\"" + Num(Height) + "\" viewBox=\"0 0 " + Num(Width) + " " +
                      Num(Height) + "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    svg += Rect(0, 0, Width, Height, "#ffffff");
    svg += Label(Width / 2, 24, "Balance: win rate and median purse per level",
                 "text-anchor=\"middle\" font-size=\"17\" font-weight=\"bold\"");
    svg += Legend();
    svg += Axes(plotWidth, plotHeight, purseTop);

    // Ten levels get slots of 73 and bars of 25.55; a single level gets one slot of 730 and bars
    // held at 40. Two bars fill at most 70% of a slot, which leaves a gap between levels. With no
    // levels the division by zero is avoided.
    const double slot = figures.empty() ? plotWidth : plotWidth / figures.size();
    const double bar = std::min(slot * 0.35, 40.0);
    // The purse line runs through the levels with a win; a level without one breaks it.
    std::string points;
    // Nothing is drawn when no points are waiting, as after two winless levels in a row. A run of
    // one point shows no line, just its circle.
    const auto endLine = [&] {
        if (!points.empty()) {
            svg += std::string("<polyline fill=\"none\" stroke=\"") + PurseColour +
                   "\" stroke-width=\"3\" points=\"" + points + "\"/>\n";
        }
        points.clear();
    };
    for (size_t i = 0; i < figures.size(); ++i) {
        const auto& row = figures[i];
        const double middle = Left + slot * (i + 0.5);
        const double won = plotHeight * row.WinRate();
        const double wonNoMerge = plotHeight * row.WinRateNoMerge();
        // The bars meet at the slot's middle: with merges on the left, without on the right.
        svg += Rect(middle - bar, baseline - won, bar, won, MergeColour);
        svg += Rect(middle, baseline - wonNoMerge, bar, wonNoMerge, NoMergeColour);
        svg += Label(middle, baseline + 18, std::to_string(row.level), "text-anchor=\"middle\"");
        // The bars and the level number are already drawn; what is skipped is the purse point, as
        // there is no win to take a median from.
        if (row.won == 0) {
            endLine();
            continue;
        }
        // A median of 250 under a top of 500 lies at 410 - 340 * 0.5 = 240.
        const double y = baseline - plotHeight * row.purse.median / purseTop;
        points += Num(middle) + "," + Num(y) + " ";
        svg += "<circle cx=\"" + Num(middle) + "\" cy=\"" + Num(y) + "\" r=\"4\" fill=\"" +
               PurseColour + "\"/>\n";
    }
    // Draws the run that reaches the last level, which no winless level has closed.
    endLine();
    svg += "</svg>\n";
    return svg;
}

}  // namespace app
