#pragma once
// The address capsule of a main window: the field's keys, the inline
// completion of known hosts while the user types, the suggestion card under
// the capsule, and the painted address and security icon shown while the field
// is idle. It keeps whether the user is typing and what it completed last; it
// reaches the window through AddressBarHost and serves the suggestion model
// as its owner.

#include <functional>
#include <optional>
#include <string>

#include "addressbar/address_typing.h"
#include "addressbar/address_view.h"
#include "addressbar/omnibox.h"
#include "core/window_basics.h"
#include "platform/loop.h"

namespace platform {
class Canvas;
class Graphics;
class TextField;
struct KeyEvent;
struct MouseEvent;
}  // namespace platform

class Toolbar;

// What the address capsule needs of its window besides its basics: once the
// window closes, the card's changes do nothing; a private window teaches the
// host habits nothing; a typed text goes the window's own road to a load (a
// search for a non-address), and the chrome, the field's text included,
// follows the current tab.
class AddressBarHost {
 public:
  // The current tab as the security state judges it.
  virtual AddressView::PageFacts CurrentPage() = 0;
  // The address a typed text loads, "" for a blank one.
  virtual std::string NormalizeURL(const std::string& text) = 0;
  // Repaints the toolbar's background, where the capsule is drawn.
  virtual void RepaintCapsule() = 0;
  virtual void ShowSiteInfo() = 0;

 protected:
  ~AddressBarHost() = default;
};

// The window's controls that the capsule and the card are made of.
struct AddressBarControls {
  platform::TextField& field;
  platform::Canvas& display;
  platform::Canvas& security;
  platform::Canvas& back;   // the card's back, a plain panel here
  platform::Canvas& panel;  // the card's shadow, fill and rows; takes the mouse
};

// Inline completion of one text change: the text to show and the completed
// tail to select, when a known host completes what the user added.
struct Completion {
  std::string text;
  int select_from = 0;  // in characters
  int select_length = 0;
};
// previous: the text at the last change; suggest: what the host habits
// propose for a text, asked only once the user added characters at the end
// (or typed over the selected tail). None unless the proposal goes further.
std::optional<Completion> CompleteInline(const std::string& previous, const std::string& text,
                                         const std::function<std::string(const std::string&)>& suggest);

class AddressBar : public OmniboxOwner, public AddressTyping {
 public:
  // The suggestions also match the favorites; the security icon shares the tools' hover fade.
  AddressBar(AddressBarHost& host, WindowBasics& window, AddressBarControls controls,
             const FavoritesStore& favorites, Toolbar& tools);
  // The controls outlive the capsule: their handlers are taken back.
  ~AddressBar() override;
  AddressBar(const AddressBar&) = delete;
  AddressBar& operator=(const AddressBar&) = delete;

  // Sets the handlers of the field and the four canvases.
  void Bind();

  // ---- the field ----
  // True when the key was handled here and must not reach the field.
  bool FieldKeyDown(const platform::KeyEvent& e);
  void FieldTextChanged();
  void FieldFocusReceived();
  void FieldFocusLost();
  bool Editing() const override { return editing_; }
  void EndEditing() override { editing_ = false; }
  bool Focused() const { return focused_; }
  // The field's text as it stands; a new text runs the field's change as typing does.
  std::string Text() const;
  void SetText(const std::string& text);
  // The text at the field's last change, the start of an inline completion.
  const std::string& TypedBefore() const { return typed_before_; }
  // The field takes the keyboard with its text selected, remembering no typing.
  void FocusField();

  // ---- the card ----
  // OmniboxOwner
  bool IsPrivateWindow() const override;
  void HideSuggest() override;
  void SuggestChanged() override;
  void SuggestSelectionChanged(const std::string& text) override;
  void PlaceSuggest();
  // Puts the row's fill text in the field and goes there; nothing for a row that is gone.
  void PickSuggest(int row);
  bool CardShown() const;
  // The card's rows and selection, this window's own.
  Omnibox::Model& Suggestions() { return model_; }

  // ---- the idle display and the security icon ----
  // Shows the display over the field while the field is idle and holds text.
  void UpdateAddressDisplay();
  int SecurityState();

 private:
  void SetFieldText(const std::string& text);
  // Hides the card and its back, leaving the model as it is.
  void HideCard();
  void ReturnPressed();
  void BackPaint(platform::Graphics& g);
  void PanelPaint(platform::Graphics& g);
  bool PanelMouseDown(const platform::MouseEvent& e);
  void PanelMouseMove(const platform::MouseEvent& e);
  void PanelMouseExit();
  void DisplayPaint(platform::Graphics& g);
  bool DisplayMouseDown();
  void SecurityPaint(platform::Graphics& g);
  void SecurityMouseEnter();
  void SecurityMouseExit();

  AddressBarHost& host_;
  WindowBasics& window_;
  AddressBarControls c_;
  Toolbar& tools_;
  // Selects a completed tail once the field has finished handling the key.
  platform::OneShotTimer select_timer_;
  bool editing_ = false;
  bool focused_ = false;
  bool completing_ = false;  // the field's own change reports are not typing
  std::string last_suggestion_;  // the text the capsule wrote last
  std::string typed_before_;
  Omnibox::Model model_;
};
