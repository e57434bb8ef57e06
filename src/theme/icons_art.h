#pragma once
// The art of the two icon sheets: 12 × 7 cells of 72 pixels, drawn as vector
// shapes in the inks of one look. Rows 0 to 3 hold the same twelve toolbar
// shapes in the normal, disabled, accent and secondary inks; row 4 the
// padlocks and the information sign; rows 5 and 6 the lower toolbar shapes in
// the normal and disabled inks.

#include "platform/picture.h"

namespace IconsArt {

// The whole sheet of the light look (dark inks) or of the dark look (light
// inks): 864 × 504 pixels, transparent between the shapes.
platform::Picture MakeSheet(bool dark);

}  // namespace IconsArt
