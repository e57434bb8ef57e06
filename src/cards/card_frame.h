#pragma once
// What every card wizard's window does alike: a fixed size with the stage
// over it all and its pointer events handed to the card, the card look at
// opening, centring on the main screen, and its opacity.

#include <string>

#include "cards/card_kit.h"
#include "platform/canvas.h"
#include "platform/window.h"

namespace CardFrame {

// Fixes the window at width x height, titles it, and lays the stage over it,
// painted by the card and handing it the pointer.
void Build(platform::Window& window, platform::Canvas& stage, CardKit& card, const std::string& title, int width,
           int height);
// The opening: the title translated, the card look, fully transparent.
void Open(platform::Window& window);
// Centres the window on the main screen and shows it.
void ShowCentred(platform::Window& window, int width, int height);
void SetAlpha(platform::Window& window, double alpha);

}  // namespace CardFrame
