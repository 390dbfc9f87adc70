/*
 * Writes a leaderboard row or the filler into three labels, and restyles those same labels; an
 * unset label is skipped and the others are still handled.
 */
#include "game/ui/UITableItem.h"

#include <string>

#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/data/HighScoresItem.h"

namespace game {

namespace {
// The three labels of a row, the missing ones left out.
template <class F>
void ForEachLabel(UITableItem& row, F&& apply) {
    for (engine::Text* label : {row.Place.Get(), row.Name.Get(), row.Score.Get()}) {
        if (label) apply(*label);
    }
}
}  // namespace

void UITableItem::SetColor(const engine::Color& color) {
    ForEachLabel(*this, [&](engine::Text& label) { label.color = color; });
}

void UITableItem::SetScale(int value) {
    // Adds to the current size: with a value of 10, a size of 30 becomes 40, then 50 on a second
    // call.
    ForEachLabel(*this, [&](engine::Text& label) { label.fontSize += value; });
}

void UITableItem::Show(const HighScoresItem& row) {
    // The row's id serves as its place, so rows that share an id show the same place.
    SetTexts(engine::FormatInt(row.id), row.name, engine::FormatInt(row.coins));
}

void UITableItem::ShowEmpty() {
    SetTexts(EmptyText, EmptyText, EmptyText);
}

void UITableItem::SetTexts(const std::string& place, const std::string& name,
                           const std::string& score) {
    if (Place) Place->text = place;
    if (Name) Name->text = name;
    if (Score) Score->text = score;
}

}  // namespace game
