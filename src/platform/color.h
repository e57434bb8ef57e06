#pragma once
// The program's colour value: 32 bits holding a transparency byte (0 opaque,
// 255 invisible), then red, green and blue. Colour arithmetic works on these
// bytes; painting converts once, at the toolkit's edge, to its own alpha.

#include <cstdint>

namespace platform {

struct Color {
  std::uint32_t value = 0;  // 0xTTRRGGBB

  constexpr Color() = default;
  constexpr explicit Color(std::uint32_t v) : value(v) {}

  // Channels clamped to 0..255.
  static constexpr Color RGB(int red, int green, int blue, int transparency = 0) {
    return Color((Byte(transparency) << 24) | (Byte(red) << 16) | (Byte(green) << 8) | Byte(blue));
  }
  // #RRGGBB with an opacity out of 255 (255, the default, is opaque).
  static constexpr Color Hex(std::uint32_t rrggbb, int opacity = 255) {
    return Color(((255 - Byte(opacity)) << 24) | (rrggbb & 0xFFFFFFu));
  }
  // Hue, saturation and value each 0..1 (hue wraps); channels rounded half away from zero.
  static Color HSV(double hue, double saturation, double value, int transparency = 0);

  constexpr int Transparency() const { return static_cast<int>(value >> 24); }
  constexpr int Opacity() const { return 255 - Transparency(); }
  constexpr int Red() const { return static_cast<int>((value >> 16) & 0xFF); }
  constexpr int Green() const { return static_cast<int>((value >> 8) & 0xFF); }
  constexpr int Blue() const { return static_cast<int>(value & 0xFF); }

  // HSV components, each 0..1 (hue 0 for greys).
  double Hue() const;
  double Saturation() const;
  double Value() const;

  friend constexpr bool operator==(Color a, Color b) { return a.value == b.value; }

 private:
  static constexpr std::uint32_t Byte(int v) {
    return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
};

// A colour as cairo and GTK take it: each component 0..1, alpha = (255 - transparency) / 255.
struct RGBA {
  double red = 0, green = 0, blue = 0, alpha = 1;
};
RGBA ToRGBA(Color color);

}  // namespace platform
