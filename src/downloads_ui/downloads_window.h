#pragma once
// The downloads window: every download of this run in a list with its name,
// progress and status; an address field that starts a new download; buttons
// that open the selected file or its folder, stop it, hand a PDF to Dorv
// Zelto and clear the finished downloads. At most one exists, made and kept
// by DownloadsViews::ShowWindow; it keeps no data of its own and follows
// the download code's change notices.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/list_box.h"
#include "platform/push_button.h"
#include "platform/text_field.h"
#include "platform/window.h"

class DownloadItem;

class DownloadsWindow : public platform::Window {
 public:
  // Which buttons the selection allows.
  struct Buttons {
    bool open = false;
    bool folder = false;
    bool zelto = false;
    bool cancel = false;
    bool clear = false;
    bool operator==(const Buttons&) const = default;
  };
  // For the selected download (none for no selection); zelto_installed is
  // asked only when the other conditions of the Zelto button hold.
  static Buttons ButtonsFor(const DownloadItem* selected, bool any_finished,
                            const std::function<bool()>& zelto_installed);
  // The address a typed text downloads: as typed with an http or https
  // scheme, else with "https://" in front; nothing for blank text.
  static std::optional<std::string> AddressFor(const std::string& typed);

  // Makes the window (its opening runs); the caller shows it, where the
  // window manager places new windows.
  static DownloadsWindow* Make();

  // Refills every row and selects the same row number again.
  void Rebuild();
  // One row from its download, or the whole list when the index does not match.
  void UpdateRow(int index);
  std::shared_ptr<DownloadItem> SelectedDownload();
  void UpdateButtons();

  platform::TextField UrlField;
  platform::PushButton AddUrlButton;
  platform::ListBox DownloadList;
  platform::PushButton OpenFileButton;
  platform::PushButton ShowFolderButton;
  platform::PushButton ZeltoFileButton;
  platform::PushButton CancelDlButton;
  platform::PushButton ClearButton;

  void AddUrlButton_Pressed();
  void DownloadList_DoublePressed();
  void OpenFileButton_Pressed();
  void ShowFolderButton_Pressed();
  void ZeltoFileButton_Pressed();
  void CancelDlButton_Pressed();
  void ClearButton_Pressed();

 private:
  DownloadsWindow();
  void Event_Opening();
  void Event_Closed() override;
};
