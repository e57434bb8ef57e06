#pragma once
// The palette: every painted colour is chosen between a light and a dark value
// by the fade mix (window/theme.h), at the moment it paints. Nothing is cached,
// so a control that repaints during a fade shows the colour of that frame.

#include "platform/color.h"

namespace platform {
class Graphics;
}

namespace Theme {

using Color = platform::Color;

// Each byte (transparency included) moved from light towards dark by mix,
// rounded half away from zero; at mix 0 or less light, at 1 or more dark, unchanged.
Color Blend(Color light, Color dark, double mix);
// Blend at the current fade mix.
Color Mix(Color light, Color dark);
// The same, for pairs that painting code names itself.
Color P(Color light, Color dark);

// Named colours for the common roles.
Color Ink();        // main text
Color Mut();        // secondary text
Color Panel();      // solid card fill
Color Edge();       // hairline outline of cards
Color Blue();       // selected row of cards
Color Capsule();    // address capsule, current tab, field backgrounds
Color Accent();     // accent marks

// Black in the light look, white in the dark one, at the given transparency.
Color Wash(int transparency);

// Drawing colours of the hand-painted card windows: a light-look colour and
// the dark colour derived from it, blended by the mix.
Color InkFor(int red, int green, int blue, double opacity);
Color InkPick(bool dark, int red, int green, int blue, double opacity);

// Label texts of secondary windows, likewise.
Color LabelColor(Color color);
Color LabelPick(bool dark, Color color);

// A floating card's back: a soft shadow of ten fading rings, 4 lower than the
// card, then the fill and the hairline edge.
void DrawCardBack(platform::Graphics& g, double x, double y, double w, double h, double radius);

}  // namespace Theme
