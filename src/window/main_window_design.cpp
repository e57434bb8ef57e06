#include "window/main_window_design.h"

#include <cstddef>
#include <iterator>

#include "platform/color.h"
#include "platform/window.h"

namespace {

using platform::AnchorSides;
using platform::Canvas;
using platform::PushButton;
using platform::Rect;
using platform::TextField;
using platform::View;

constexpr AnchorSides kLT{true, true, false, false};
constexpr AnchorSides kTR{false, true, true, false};
constexpr AnchorSides kLTR{true, true, true, false};
constexpr AnchorSides kLTRB{true, true, true, true};
constexpr AnchorSides kLB{true, false, false, true};

// What a control is beyond its place: the kind of view and its own design values.
enum class Look {
  Canvas,        // transparent: what lies beneath shows where it paints nothing
  OpaqueCanvas,  // lays down its background before it paints
  CapsuleField,  // no frame, 13 points, centred: it sits in the painted address capsule
  FramedField,   // frame and focus ring, the theme's font, leading
  Button,        // the standard push button with a caption
};

struct Row {
  const char* name;
  View& (*control)(MainWindowDesign&);
  Look look;
  Rect frame;  // at the design size 1100 x 760
  AnchorSides anchors;
  bool shown;
  const char* tooltip;  // "" for none
  const char* text;     // a field's hint or a button's caption
};

// clang-format off
#define CONTROL(member) #member, [](MainWindowDesign& d) -> View& { return d.member; }

// Back to front: each control lies above the ones before it.
const Row kDesign[] = {
    // ---- the chrome band: tab strip 0-40, toolbar row 45-75 (layer to 78), favorites bar 78-106 ----
    {CONTROL(GlassHost), Look::Canvas, {0, 0, 1100, 108}, kLTR, true, "", ""},
    {CONTROL(ToolbarLayer), Look::Canvas, {0, 0, 1100, 78}, kLTR, true, "", ""},
    {CONTROL(TabBar), Look::Canvas, {0, 0, 1100, 40}, kLTR, true, "", ""},
    {CONTROL(BackButton), Look::Canvas, {13, 45, 34, 30}, kLT, true, "", ""},
    {CONTROL(ForwardButton), Look::Canvas, {51, 45, 34, 30}, kLT, true, "", ""},
    {CONTROL(HomeButton), Look::Canvas, {96, 45, 32, 30}, kLT, true, "", ""},
    {CONTROL(SecurityIcon), Look::Canvas, {143, 46, 28, 28}, kLT, true, "", ""},
    {CONTROL(AddressField), Look::CapsuleField, {174, 51, 730, 18}, kLTR, true, "",
     "Rechercher ou entrer une adresse web"},
    // Covers the field until the toolbar layout and editing decide which one shows.
    {CONTROL(AddressDisplay), Look::OpaqueCanvas, {174, 46, 730, 28}, kLTR, true, "", ""},
    // The in-capsule buttons share one place; the toolbar layout spreads them.
    {CONTROL(KeyButton), Look::Canvas, {872, 45, 30, 30}, kTR, false, "Remplir le mot de passe", ""},
    {CONTROL(ReaderButton), Look::Canvas, {872, 45, 30, 30}, kTR, false, "Mode lecture", ""},
    {CONTROL(ZeltoButton), Look::Canvas, {872, 45, 30, 30}, kTR, false, "Ouvrir dans Dorv Zelto", ""},
    {CONTROL(PdfPrevButton), Look::Canvas, {872, 45, 30, 30}, kTR, false, "Ouvrir dans Aperçu", ""},
    {CONTROL(PdfSaveButton), Look::Canvas, {872, 45, 30, 30}, kTR, false, "Télécharger le PDF", ""},
    {CONTROL(ReloadButton), Look::Canvas, {908, 45, 30, 30}, kTR, true, "", ""},
    {CONTROL(FavStar), Look::Canvas, {938, 45, 30, 30}, kTR, true, "", ""},
    {CONTROL(FavHub), Look::Canvas, {984, 45, 34, 30}, kTR, true, "", ""},
    {CONTROL(DownloadsIcon), Look::Canvas, {1018, 45, 34, 30}, kTR, true, "", ""},
    {CONTROL(MoreButton), Look::Canvas, {1052, 45, 34, 30}, kTR, true, "", ""},
    // The configurable tools wait at the left edge until the toolbar layout places them.
    {CONTROL(PwdButton), Look::Canvas, {0, 45, 30, 30}, kTR, false, "Fenêtre des mots de passe", ""},
    {CONTROL(ZoomOutButton), Look::Canvas, {0, 45, 34, 30}, kTR, false, "Réduire la taille du texte", ""},
    {CONTROL(ZoomInButton), Look::Canvas, {0, 45, 34, 30}, kTR, false, "Agrandir la taille du texte", ""},
    {CONTROL(ShareButton), Look::Canvas, {0, 45, 34, 30}, kTR, false, "Partager", ""},
    {CONTROL(PrintButton), Look::Canvas, {0, 45, 34, 30}, kTR, false, "Imprimer", ""},
    {CONTROL(InspButton), Look::Canvas, {0, 45, 34, 30}, kTR, false, "Inspecteur web", ""},
    {CONTROL(CaptureButton), Look::Canvas, {0, 45, 34, 30}, kTR, false, "Capturer la page", ""},
    {CONTROL(NoteButton), Look::Canvas, {0, 45, 34, 30}, kTR, false, "Surligner et noter", ""},
    {CONTROL(DarkButton), Look::Canvas, {0, 45, 34, 30}, kTR, false, "Activer/désactiver le mode sombre", ""},
    {CONTROL(ToolOverflow), Look::Canvas, {0, 45, 32, 30}, kTR, false, "Autres outils", ""},
    {CONTROL(FavBar), Look::Canvas, {0, 78, 1100, 28}, kLTR, true, "", ""},

    // ---- the overlays, all hidden until needed ----
    {CONTROL(PdfBar), Look::Canvas, {0, 78, 1100, 32}, kLTR, false, "", ""},
    {CONTROL(FindField), Look::FramedField, {8, 82, 280, 26}, kLT, false, "", "Rechercher dans la page"},
    {CONTROL(FindPrevButton), Look::Button, {296, 81, 32, 28}, kLT, false, "Précédent", "▲"},
    {CONTROL(FindNextButton), Look::Button, {332, 81, 32, 28}, kLT, false, "Suivant", "▼"},
    {CONTROL(FindCloseButton), Look::Button, {368, 81, 32, 28}, kLT, false, "Fermer la recherche", "✕"},
    {CONTROL(TourLayer), Look::Canvas, {0, 0, 1100, 108}, kLTR, false, "", ""},
    {CONTROL(PrivateVeil), Look::Canvas, {0, 0, 1100, 760}, kLTRB, false, "", ""},
    // Each card: a backing, and its content 16 wider on each side, 4 above and 24 below.
    {CONTROL(SaveBack), Look::Canvas, {136, 74, 360, 148}, kLT, false, "", ""},
    {CONTROL(SavePanel), Look::Canvas, {120, 70, 392, 176}, kLT, false, "", ""},
    {CONTROL(FillBack), Look::Canvas, {136, 74, 340, 121}, kLT, false, "", ""},
    {CONTROL(FillPanel), Look::Canvas, {120, 70, 372, 149}, kLT, false, "", ""},
    {CONTROL(SuggestBack), Look::Canvas, {136, 74, 728, 272}, kLTR, false, "", ""},
    {CONTROL(SuggestPanel), Look::Canvas, {120, 70, 760, 300}, kLTR, false, "", ""},
    // The status texts, over the page at the bottom left; sized to each text.
    {CONTROL(StatusBox), Look::Canvas, {8, 726, 200, 26}, kLB, false, "", ""},
    // A page's own full screen names its site here, over the page at the top.
    {CONTROL(NoticeBox), Look::Canvas, {300, 24, 500, 40}, kLT, false, "", ""},
};

#undef CONTROL
// clang-format on

constexpr platform::Color kWhite = platform::Color::Hex(0xFFFFFF);
constexpr platform::Color kBlack = platform::Color::Hex(0x000000);

// The row's own design values, after the control has been placed.
void ApplyLook(View& view, const Row& row) {
  switch (row.look) {
    case Look::Canvas:
    case Look::OpaqueCanvas:
      dynamic_cast<Canvas&>(view).SetOpaque(row.look == Look::OpaqueCanvas);
      break;
    case Look::CapsuleField:
    case Look::FramedField: {
      auto& field = dynamic_cast<TextField&>(view);
      const bool capsule = row.look == Look::CapsuleField;
      field.SetHasFrame(!capsule);
      field.SetFontSize(capsule ? 13 : 0);
      field.SetAlignment(capsule ? platform::TextAlign::Center : platform::TextAlign::Leading);
      field.SetPlaceholder(row.text);
      break;
    }
    case Look::Button:
      dynamic_cast<PushButton&>(view).SetCaption(row.text);
      break;
  }
}

}  // namespace

MainWindowDesign::MainWindowDesign(platform::Window& window) {
  // The window has its design size before anything is placed, so that every
  // anchor counts its distances from the design's edges.
  window.Resize(1100, 760);
  window.SetMinimumSize(640, 400);
  window.SetMaximumSize(32000, 32000);
  window.SetTitle("Dorv Web");

  for (const Row& row : kDesign) {
    View& view = row.control(*this);
    view.SetVisible(row.shown);  // before placing: a hidden control never flashes up
    view.PlaceIn(window, row.frame);
    view.SetAnchors(row.anchors);
    // The fields get their colours first, before the rest of their values.
    if (auto* field = dynamic_cast<TextField*>(&view)) field->SetColors(kWhite, kBlack);
    ApplyLook(view, row);
    view.SetTooltip(row.tooltip);
  }
}

std::vector<MainWindowDesign::Control> MainWindowDesign::DesignedControls() {
  std::vector<Control> out;
  out.reserve(std::size(kDesign));
  for (const Row& row : kDesign) out.push_back({row.name, &row.control(*this)});
  return out;
}

platform::View* MainWindowDesign::DesignedControl(const std::string& name) {
  for (const Row& row : kDesign)
    if (name == row.name) return &row.control(*this);
  return nullptr;
}
