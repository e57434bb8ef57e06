#pragma once
// What the login watch and its two cards need of their window besides its
// basics (closing, private, key, content area: late answers and picks are
// dropped once it closes; a private window offers to save no login).

#include <cstdint>
#include <string>

#include "platform/geometry.h"

class BrowserTab;
namespace Vault {
enum class Opened;
}  // namespace Vault
namespace platform {
class Canvas;
class View;
class Window;
}  // namespace platform

class LoginHost {
 public:
  virtual ~LoginHost() = default;
  virtual BrowserTab* CurrentTab() = 0;
  virtual bool HasTab(const BrowserTab* tab) = 0;
  // The window's tab with that lasting number (its record's Id), or null.
  virtual BrowserTab* TabById(std::uint64_t id) = 0;
  virtual bool AddressFocused() = 0;
  virtual bool SuggestShown() = 0;
  // The bottom of the address capsule: the save card hangs below it.
  virtual int AddressBottom() = 0;
  virtual void SetKeyOn(bool on) = 0;
  virtual void SyncReaderState() = 0;
  virtual platform::Window* DialogParent() = 0;
  // Where the account menu opens.
  virtual platform::View& MenuAnchor() = 0;
  virtual void ShowPasswords() = 0;
  virtual void ShowVaultError(Vault::Opened result) = 0;
  virtual void HandleAutofillMenu(const std::string& tag) = 0;
  virtual void FillCredential(BrowserTab* tab, int index, bool submit) = 0;
};

// The cards' canvases: each card is a background and, above it, a larger
// canvas that draws the content and its shadow and takes the mouse.
struct LoginControls {
  platform::Canvas& fill_back;
  platform::Canvas& fill_panel;
  platform::Canvas& save_back;
  platform::Canvas& save_panel;
};

// Shows a card: its background, then its panel, above everything (no glass on
// this platform: the background paints itself), and repaints both.
void ShowCard(platform::Canvas& back, platform::Canvas& panel);
void HideCard(platform::Canvas& back, platform::Canvas& panel);
