// The balance run's chart as an SVG drawing: per level, bars of the win rate with and without
// merges on a percent axis, and the median purse at a win as a line on a coin axis.
#pragma once

#include <string>
#include <vector>

#include "app/BalanceReport.h"

namespace app {

class BalanceChart {
  public:
    static std::string Svg(const std::vector<BalanceReport::LevelFigures>& figures);
};

}  // namespace app
