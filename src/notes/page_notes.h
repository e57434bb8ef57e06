#pragma once
// Highlights and notes laid on passages of web pages: their store, kept in
// "notes-pages.txt" in the data folder, and the page scripts that show them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {
class WebView;
}

namespace PageNotes {

inline constexpr const char* kFileName = "notes-pages.txt";

// The address up to its first "#".
std::string KeyOf(const std::string& url);
// Whether two page keys name one page: scheme and host ignoring letter case,
// the rest ("/A" is not "/a") exactly.
bool SamePage(std::string_view a, std::string_view b);
inline std::string PageKey(const std::string& url) { return KeyOf(url); }
// One item as compact JSON: {"i":..,"t":..,"c":..,"n":..}.
std::string OneItemJSON(const std::string& id, const std::string& text, const std::string& color,
                        const std::string& note);
// The run's token that every "pagenote" command must carry: 32 hex digits, never stored.
std::string Token();

// ---- page scripts ----
// Takes every mark, badge and the popup away from the shown page. Value "1".
std::string ClearScript();
// Its value: the page's selected text, white space folded, at most 1,000 characters.
std::string SelectionScript();
// The badge picture: an SVG as Base64.
std::string BubbleIcon();

// The page scripts above run in a script world of their own, where the page's
// scripts cannot reach the run token, the notes' texts or the note card (in a
// closed shadow tree); the scripts of one page share it.
extern const char* const kScriptWorld;
// The channel by which that world alone sends its "pagenote" commands.
extern const char* const kMessageName;
// The script of that world at document start, before any of the page's: it
// keeps the keys typed in the note card, and what they write, from the page.
std::string GuardScript();
// The page script that waits for the highlight with that id (letters, digits,
// "-" and "_" only), scrolls it into view and makes it pulse.
std::string ScrollScript(const std::string& id);

// The highlights and notes of one profile, in "notes-pages.txt" in the data folder.
class Store {
 public:
  // One item is the entry at the same index in the five lists, oldest first.
  const std::vector<std::string>& Ids() const { return ids_; }
  const std::vector<std::string>& Colors() const { return colors_; }  // "y" "g" "p" "b"
  const std::vector<std::string>& Keys() const { return keys_; }      // page keys
  const std::vector<std::string>& Texts() const { return texts_; }    // the quoted passages
  const std::vector<std::string>& Notes() const { return notes_; }    // "" for none

  // Reads the file once; a missing or unreadable file leaves the store as it is.
  void Load();
  // Writes the whole file (one line per item: id, colour, key, Base64 text, Base64
  // note, and when the item last changed, a sixth field that readers of five
  // pass over) on a worker thread, then tells the sync; changes made while a write is
  // under way go together into the next one.
  void Save();
  // Appends an item for the address's page and saves; the new id (all digits).
  std::string Add(const std::string& url, const std::string& text, const std::string& color,
                  const std::string& note);
  // Every item of that id takes the note (first 500 characters) and, unless
  // color is "", the colour; saves when that changed anything.
  void SetNote(const std::string& id, const std::string& note, const std::string& color);
  // Removes every item of that id; saves when there was one.
  void RemoveById(const std::string& id);
  // Removes every item of the address's page; saves when there was one.
  void ClearPage(const std::string& url);
  // Removes every item; saves when there was one.
  void ClearAll();
  // The number of items of the address's page.
  int CountFor(const std::string& url);
  // The page key of the first item of that id; "" when there is none.
  std::string PageOf(const std::string& id);

  // Runs one "pagenote" command sent by the page at tab_url: a note saved or
  // a highlight deleted, only with this run's token and only for an item of
  // that page. Anything else is dropped silently.
  void RunCommand(const std::string& tab_url, const std::string& command);

  // Every item as the text exchanged with the cloud sync: its file lines, joined
  // by LF, none after the last; a line ends with when the item last changed
  // (whole seconds since 1970) when that is known. Exchange texts carry
  // Base64: compare them exactly.
  std::string Export();
  // Replaces every item by the valid lines of text (a line that is not a whole
  // item is skipped) and writes the file; the sync is not told of it.
  void Import(const std::string& text);

  // Data of the notes page: the items newest first as a script array of
  // {i,c,u,t,n}; and the distinct page keys in store order, for the site icons.
  std::string DataJS();
  std::vector<std::string> HostURLs();

  // Marks the page's stored highlights (and item, one OneItemJSON,
  // when not empty) in the shown page, with note badges and the note popup. Value "1".
  std::string Script(const std::string& url, const std::string& item);
  // Lays the page's highlights on an http or https page that has some, shown in web.
  void Apply(platform::WebView& web, const std::string& url);

 private:
  struct Item {
    std::string id, color, key, text, note;
    std::int64_t stamp = 0;  // when it last changed, here or where it came from; 0: not known
  };
  void Append(Item item);
  void Replace(std::vector<Item> items);
  void EraseAt(std::size_t i);
  void Write(bool tell);
  static std::string LineOf(const Item& item);
  std::string LineOf(std::size_t i) const;
  Item ItemAt(std::size_t i) const;
  static std::vector<Item> ItemsOfFile(std::string_view file);
  static std::vector<std::string> KeysOf(const std::vector<std::string>& ids);
  void KeepAsOnDisk();
  // The page's items as a script array of OneItemJSON.
  std::string ItemsOf(const std::string& url);

  bool loaded_ = false;
  std::vector<std::string> ids_, colors_, keys_, texts_, notes_;
  std::vector<std::int64_t> stamps_;
  // Each item's line as this process last read or wrote the file, by its key of KeysOf.
  std::unordered_map<std::string, std::string> on_disk_;
};

namespace testing {
// A new token, once the writes under way have ended.
void Reset();
}  // namespace testing

}  // namespace PageNotes
