// Icon bytes come from any web site: every size and count is checked against
// the bytes at hand and a fixed bound before anything is allocated.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/picture_pixels.h"
#include "tab/favicons.h"

namespace Favicons {
namespace {

// The largest side decoded; icons are shown at 32 pixels at most.
constexpr int kMaxSide = 2048;
constexpr unsigned char kPngSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};

// Reads a little-endian number with no bounds check: the caller must have made sure that at + 1
// lies inside b. The unsigned casts stop a byte such as 0xFF from spreading its sign bit.
std::uint32_t U16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}

std::uint32_t U32(std::string_view b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

std::int32_t S32(std::string_view b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

void PutU32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool IsPng(std::string_view bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

}  // namespace

// Returns one picture of an ICO file as a file of its own: a PNG entry unchanged, a bitmap entry
// with a BMP file header put before it. For "", Decode uses the bytes as they came.
std::string IcoBest(std::string_view bytes) {
  if (bytes.size() < 22) return "";
  if (U16(bytes, 0) != 0 || U16(bytes, 2) != 1) return "";
  std::uint32_t count = U16(bytes, 4);
  if (count == 0 || count > 64 || bytes.size() < 6 + 16 * count) return "";
  std::int64_t best_score = 0;
  std::size_t best_offset = 0, best_size = 0;
  bool found = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t entry = 6 + 16 * i;
    // Held in 64 bits so that offset + size can't wrap round below bytes.size(). An entry that
    // fails is skipped, and the others still count.
    std::uint64_t size = U32(bytes, entry + 8), offset = U32(bytes, entry + 12);
    if (size == 0 || offset + size > bytes.size()) continue;
    std::int64_t width = static_cast<unsigned char>(bytes[entry]);
    // One byte can't hold 256, so the format writes it as 0.
    if (width == 0) width = 256;
    // The distance from 64 is doubled so that the 1 taken off for larger pictures only breaks
    // ties: 48 scores 32, 80 scores 31 and wins, 64 scores -1.
    std::int64_t score = 2 * std::llabs(width - 64) - (width >= 64 ? 1 : 0);
    if (!found || score < best_score) {
      found = true;
      best_score = score;
      best_offset = offset;
      best_size = size;
    }
  }
  if (!found) return "";
  std::string_view data = bytes.substr(best_offset, best_size);
  if (IsPng(data)) return std::string(data);
  if (data.size() < 40 || U32(data, 0) < 40) return "";
  std::uint32_t header_size = U32(data, 0);
  std::string dib(data);
  // Inside an ICO the height covers the colour rows and the mask rows, so a 32-pixel icon says 64.
  // Halving it gives DecodeBMP the real height; the mask bytes stay after the pixels, where it
  // looks for them.
  PutU32(dib, 8, static_cast<std::uint32_t>(S32(data, 8) / 2));
  std::uint64_t colours = U32(data, 32);
  std::uint32_t bits = U16(data, 14);
  if (colours == 0 && bits <= 8) colours = std::uint64_t{1} << bits;
  std::string file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  PutU32(file, 2, static_cast<std::uint32_t>(dib.size() + 14));
  // The pixels start after both headers and the palette: 14 + 40 + 4 * 256 = 1078 for a full 8-bit
  // palette.
  PutU32(file, 10, static_cast<std::uint32_t>(14 + header_size + 4 * colours));
  return file + dib;
}

std::optional<Pixels> DecodeBMP(std::string_view b) {
  if (b.size() < 14 + 40 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  std::uint64_t pixel_offset = U32(b, 10);
  std::uint64_t header_size = U32(b, 14);
  if (header_size < 40 || 14 + header_size > b.size()) return std::nullopt;
  std::int64_t width = S32(b, 18), height = S32(b, 22);
  std::uint32_t bits = U16(b, 28), compression = U32(b, 30);
  std::uint64_t colours = U32(b, 46);
  bool top_down = height < 0;
  if (top_down) height = -height;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  if (compression != 0) return std::nullopt;  // uncompressed only
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
  // The palette: as many colours as the header says, at most what the depth can index.
  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    std::uint64_t most = std::uint64_t{1} << bits;
    if (colours == 0 || colours > most) colours = most;
    std::uint64_t at = 14 + header_size;
    if (at + 4 * colours > b.size()) return std::nullopt;
    for (std::uint64_t i = 0; i < colours; ++i) palette.push_back(U32(b, at + 4 * i));
  }
  // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, rounded up to 96, so
  // 12 bytes.
  std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
  std::uint64_t pixel_bytes = stride * height;
  // Compared by subtraction so that a huge offset can't overflow the sum. Passing it also means
  // mask_at is at most b.size(), which the unsigned subtraction for has_mask relies on.
  if (pixel_offset > b.size() || pixel_bytes > b.size() - pixel_offset) return std::nullopt;
  std::uint64_t mask_stride = ((static_cast<std::uint64_t>(width) + 31) / 32) * 4;
  std::uint64_t mask_at = pixel_offset + pixel_bytes;
  bool has_mask = mask_stride * height <= b.size() - mask_at;

  Pixels out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.assign(static_cast<std::size_t>(width * height * 4), '\0');
  bool any_alpha = false;
  for (std::int64_t row = 0; row < height; ++row) {
    std::int64_t y = top_down ? row : height - 1 - row;  // the picture row this file row holds
    const auto* src = reinterpret_cast<const unsigned char*>(b.data() + pixel_offset + row * stride);
    auto* dst = reinterpret_cast<unsigned char*>(out.rgba.data() + y * width * 4);
    for (std::int64_t x = 0; x < width; ++x, dst += 4) {
      std::uint32_t blue, green, red, alpha = 255;
      if (bits >= 24) {
        const unsigned char* p = src + x * (bits / 8);
        blue = p[0];
        green = p[1];
        red = p[2];
        if (bits == 32) {
          alpha = p[3];
          if (alpha) any_alpha = true;
        }
      } else {
        std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        std::uint32_t index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        std::uint32_t c = index < palette.size() ? palette[index] : 0;
        blue = c & 0xFF;
        green = (c >> 8) & 0xFF;
        red = (c >> 16) & 0xFF;
      }
      dst[0] = static_cast<unsigned char>(red);
      dst[1] = static_cast<unsigned char>(green);
      dst[2] = static_cast<unsigned char>(blue);
      dst[3] = static_cast<unsigned char>(alpha);
    }
  }
  // A 32-bit bitmap whose alpha is zero everywhere carries no alpha at all.
  bool use_mask = bits < 32 || !any_alpha;
  // Left at zero the whole icon would be invisible, so it is made opaque first and the mask below,
  // if there is one, then cuts out the transparent parts.
  if (bits == 32 && !any_alpha)
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = static_cast<char>(255);
  if (use_mask && has_mask) {
    for (std::int64_t row = 0; row < height; ++row) {
      std::int64_t y = top_down ? row : height - 1 - row;
      const auto* src = reinterpret_cast<const unsigned char*>(b.data() + mask_at + row * mask_stride);
      // A set mask bit makes the pixel transparent; x = 0 is bit 7 of its byte.
      for (std::int64_t x = 0; x < width; ++x)
        if ((src[x / 8] >> (7 - x % 8)) & 1) out.rgba[static_cast<std::size_t>((y * width + x) * 4 + 3)] = 0;
    }
  }
  return out;
}

std::optional<platform::Picture> Decode(std::string_view bytes) {
  std::string converted = IcoBest(bytes);
  // bytes now views converted, which therefore has to live until the decoding is done.
  if (!converted.empty()) bytes = converted;
  std::optional<platform::Picture> picture;
  if (IsPng(bytes)) {
    picture = platform::DecodePNG(bytes, kMaxSide);
  } else if (std::optional<Pixels> pixels = DecodeBMP(bytes)) {
    picture = platform::PictureFromRGBA(pixels->width, pixels->height, pixels->rgba);
  }
  // Anything under 8 pixels on a side is turned down; the rest is stretched to 32 x 32 whatever
  // its proportions.
  if (!picture || picture->Width() < 8 || picture->Height() < 8) return std::nullopt;
  platform::Picture icon = platform::Stretched(*picture, 32, 32);
  if (icon.IsEmpty()) return std::nullopt;
  return icon;
}

}  // namespace Favicons
