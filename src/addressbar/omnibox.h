#pragma once
// The model behind the suggestion card of an address field: each window's
// field owns one. On every change of the typed text it rebuilds the rows from
// the host habits, the past searches of the visited-pages index, the engine's
// remote suggestions and the favorites and visited pages that match the typed
// words.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "favorites/favorites_store.h"
#include "platform/loop.h"

namespace platform {
class Graphics;
class HttpConnection;
}  // namespace platform

namespace Omnibox {
class Model;
}  // namespace Omnibox

// What the model needs of the window whose card it serves.
class OmniboxOwner {
 public:
  virtual ~OmniboxOwner() = default;
  virtual bool IsPrivateWindow() const = 0;
  // Hides the card and closes the model.
  virtual void HideSuggest() = 0;
  // The rows changed: hide the card when there are none, else place, show and repaint it.
  virtual void SuggestChanged() = 0;
  // Shows the keyboard-selected row's text, or the typed text again, in the field.
  virtual void SuggestSelectionChanged(const std::string& text) = 0;
};

// One request to the chosen engine's suggestion service.
class SuggestFetch : public std::enable_shared_from_this<SuggestFetch> {
 public:
  virtual ~SuggestFetch();
  int Token = 0;                    // the model's token when the request was made
  Omnibox::Model* Asker = nullptr;  // the model the answer goes to; null once it is gone

  // Sends a GET without headers or body; the outcome comes back through the events.
  virtual void Send(const std::string& url, int timeout_seconds);
  // Drops the request: no event follows.
  virtual void Disconnect();

  // A reply with status 200 goes to the model; any other counts as a failure.
  virtual void Event_ContentReceived(const std::string& url, int status, const std::string& content);
  // A failed request (the time-out included) leaves the rows as they were.
  virtual void Event_Error(const std::string& error);

 private:
  std::shared_ptr<platform::HttpConnection> connection_;
};

namespace Omnibox {

enum Kind { kTopSite = 0, kHeader = 1, kRemote = 2, kPastSearch = 3, kVisited = 4, kFavorite = 5 };

struct Row {
  int kind = kHeader;
  std::string title;
  std::string sub;   // second line, empty for none
  std::string fill;  // what choosing the row puts into the field; empty for headers
  std::string url;   // whose site icon the row shows; empty for none
};

// ---- what the model calls out to (tests and the benchmark put stand-ins here) ----
// Asks in the background for the site icon of an address.
extern std::function<void(const std::string& url)> RequestIcon;
// Makes the connection of a new suggestion request.
extern std::function<std::shared_ptr<SuggestFetch>()> MakeFetch;

// The query of a result page of one of the four engines; empty for any other address.
std::string SearchQueryOf(const std::string& url);
// How long ago the time (seconds since 1970) was, in words.
std::string Ago(double time);
// The request address of the chosen engine for the text.
std::string SuggestURL(const std::string& text);
// 56 for the top site, 32 for a header, 40 for a remote suggestion, 48 for any other row.
double HeightOfKind(int kind);
// One row's icon in the square of side size at (x, y).
void DrawIcon(platform::Graphics& g, int kind, double x, double y, double size, const std::string& url);
// The text, or its longest head that fits with "…" after it (at least one character).
std::string Fit(const platform::Graphics& g, const std::string& text, double max_width);

// For the favorites read on a worker at a run's start (FavoritesStore::LoadOffLoop's
// with_rows): what lets a key read only some of them (as Model::Prepare) is made from
// that worker's rows, so that the loop copies none of their texts.
FavoritesStore::TakenRows BoundsOfRead(const FavoritesStore& rows);

// One address field's suggestions: its window's rows, selection and engine request.
class Model {
 public:
  // The rows also match the favorites.
  explicit Model(const FavoritesStore& favorites) : favorites_(favorites) {}
  // No reply nor timer reaches a model that is gone.
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // ---- state ----
  std::vector<Row> Rows;          // top to bottom
  std::string Typed;              // the last update's text, trimmed
  std::string TypedRaw;           // the same as the field held it
  bool Completed = false;         // the last update came with an inline host completion
  int Sel = -1;                   // selected row, -1 for none
  int Hover = -1;                 // row under the mouse, -1 for none
  bool UserMoved = false;         // the selection moved by keyboard since the text changed
  OmniboxOwner* Owner = nullptr;  // the window served; null while the card is closed

  // Remote suggestions.
  std::vector<std::string> Remote;  // the last accepted reply's texts, at most 8
  std::string Wanted;               // the latest text handed to ScheduleRemote
  std::string RemoteFor;            // the text of the last request sent
  bool Scheduled = false;           // a request timer is pending
  int Token = 0;                    // number of the current request
  std::shared_ptr<SuggestFetch> Fetch;
  int RemoteFailures = 0;           // requests that ended without a usable answer

  // ---- rows ----
  // Entry point on each change of the field's text.
  void Update(OmniboxOwner* window, const std::string& text, bool completed);
  void BuildRows(const std::string& text);
  // Starts making, on a worker, what lets a text that many favorites match read
  // only some of them; the field calls it as it takes the focus.
  void Prepare();
  void AddRow(int kind, const std::string& title, const std::string& sub, const std::string& fill,
              const std::string& url);
  // Row 0 when the field shows a host completion and row 0 is the top site; else none.
  void DefaultSelection();
  // The row's fill text; empty for a row outside the list.
  std::string FillAt(int row) const;
  int RowCount() const;
  // Empties the rows and detaches the model from its window.
  void Close();

  // ---- remote suggestions ----
  // Records the text and arms the request timer when a request is allowed.
  void ScheduleRemote(const std::string& text);
  void FireRemote();
  // Takes a reply for the request numbered token.
  void GotRemote(int token, const std::string& body);
  // A request that failed or was refused (offline, time-out, a status other than
  // 200): counted, and when it is the current one nothing waits for it any more,
  // so the same text may be asked again.
  void RemoteFailed(int token);

  // ---- the card: hit testing, selection and painting ----
  // The card's height for the rows that fit in max_height: rows are dropped from
  // the end (never the first), then a header left last; a selection that was
  // dropped goes back to none.
  int PanelHeight(int max_height);
  // The row at y measured from the card's top edge; -1 between or outside the
  // rows and on a header.
  int RowAtY(double y) const;
  // True when the hover row changed.
  bool SetHover(int row);
  // Moves the keyboard selection by delta over the rows that are not headers,
  // through "none" at either end, and hands the owner the text to show.
  void Move(int delta);
  // Paints the card (shadow, fill, rows) in the rectangle.
  void Draw(platform::Graphics& g, double x, double y, double w, double h);

 private:
  bool OwnerPrivate() const;
  bool RemoteAllowed(const std::string& text) const;
  void AddLocalRows(const std::string& text);
  void DrawRow(platform::Graphics& g, int j, double x, double top, double w, double row_h);
  // Drops the request on its way: no answer of it reaches the model.
  void DropFetch();

  const FavoritesStore& favorites_;
  platform::OneShotTimer timer_;  // the pause before a request
};

namespace testing {
// The default call-outs again.
void Reset();
// Whether every search reads every favorite, as it did before the bounds.
void SetPlainScan(bool plain);
// Favorites read by the searches so far.
std::size_t FavoritesRead();
// Favorites whose texts the loop copied for the bounds so far.
std::size_t FavoritesCopiedOnLoop();
// Until the bounds on their way are made.
void WaitForBounds();
}  // namespace testing

}  // namespace Omnibox
