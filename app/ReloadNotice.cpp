/*
 * Builds a hidden text strip once and then only changes its text and switches it on and off. Show
 * sets the message and the time to hide it, and Update, called with the same clock, does the
 * hiding. The two kept pointers lead to objects made in the constructor, whose root is marked to
 * outlive scene loads.
 */
#include "app/ReloadNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {
// Above every canvas of the game.
constexpr int NoticeSortingOrder = 10000;
constexpr float StripHeight = 300;  // reference units of a 1080 x 1920 screen
constexpr float TextMargin = 30;
constexpr int FontSize = 40;

// The whole width of the screen, `height` tall, at its top.
void StretchAcrossTop(engine::GameObject& object, float height) {
    // Both anchors lie on the top edge and span its full width, so sizeDelta adds nothing to the
    // width and gives the whole height. The pivot at the top makes the strip hang down from that
    // edge.
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, height};
}
}  // namespace

ReloadNotice::ReloadNotice(engine::Engine& engine) {
    root = engine.CreateObject("ReloadNotice");
    root->AddComponent<engine::Canvas>()->sortingOrder = NoticeSortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    engine.DontDestroyOnLoad(root);

    engine::GameObject* strip = engine.CreateObject("Strip", &root->transform());
    StretchAcrossTop(*strip, StripHeight);
    auto* backdrop = strip->AddComponent<engine::Image>();
    backdrop->color = {0.16f, 0.05f, 0.04f, 0.88f};
    backdrop->isRaycastTarget = false;

    engine::GameObject* text = engine.CreateObject("Message", &strip->transform());
    auto* textRect = text->AddComponent<engine::RectTransform>();
    textRect->anchorMin = {0, 0};
    textRect->anchorMax = {1, 1};
    // The anchors fill the strip, and the negative size takes 30 units off each side: a strip 300
    // tall leaves 240 for the text.
    textRect->sizeDelta = {-2 * TextMargin, -2 * TextMargin};
    label = text->AddComponent<engine::Text>();
    label->color = {1, 0.86f, 0.55f, 1};
    label->fontSize = FontSize;
    label->isBestFit = true;
    // Best fit may shrink a long message from 40 down to 20.
    label->minFontSize = FontSize / 2;
    label->isRaycastTarget = false;
    root->SetActive(false);
}

// A second call while a message is up replaces the text and starts the time afresh: shown at 10,
// it hides at the first Update from 15 on.
void ReloadNotice::Show(const std::string& message, double now) {
    label->text = message;
    hideAt = now + ShownSeconds;
    root->SetActive(true);
}

void ReloadNotice::Update(double now) {
    if (root->activeSelf() && now >= hideAt) root->SetActive(false);
}

bool ReloadNotice::isShown() const {
    return root->activeSelf();
}

// Still gives the last message after the strip has hidden. The reference is to the label's own
// text, so the next Show changes what it reads.
const std::string& ReloadNotice::message() const {
    return label->text;
}

}  // namespace app
