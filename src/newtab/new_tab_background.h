#pragma once
// The user's own picture behind the new-tab page: one JPEG file in the data
// folder, at most 1,920 pixels wide, copied next to the page files for the
// page to load (a picture the size of a photograph inside every page written
// would slow down each new tab).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace NewTabBackground {

inline constexpr const char* kFileName = "fond-accueil.jpg";
// Its copy next to the page files.
inline constexpr const char* kPageFileName = "rezuvid_fond.jpg";
inline constexpr int kMaxWidth = 1920;
inline constexpr int kJpegQuality = 82;
// A larger file or picture is refused before it is decoded whole.
inline constexpr std::uintmax_t kMaxFileBytes = 50u * 1024 * 1024;
inline constexpr long long kMaxPixels = 100'000'000;
inline constexpr const char* kRefusal =
    "Cette image n'a pas pu être utilisée. Choisissez un fichier JPEG, PNG ou HEIC.";

// The picture file in the data folder; it need not exist.
std::filesystem::path ImageFile();

// The size a picture of width x height is stored at: 1,920 pixels wide with
// the height in proportion (truncated) when wider, else unchanged.
std::pair<int, int> StoredSize(int width, int height);

// The picture file at path as the JPEG to store; nothing when it is too large,
// no picture the system's loaders read, or cannot be encoded.
std::optional<std::string> Convert(const std::filesystem::path& path);

// The stored picture's copy next to the page files, as the address the page
// loads it from (one that changes with the picture); empty without one or on
// any error. Copied again only when the stored file changed.
std::string PageAddress();

// Stores the picture file at path as ImageFile(), read, decoded and written on a
// worker thread; done(stored) follows on the main loop. A refused picture
// leaves the stored one as it was; telling the user is the caller's part.
void Store(const std::filesystem::path& path, std::function<void(bool stored)> done);

}  // namespace NewTabBackground
