#pragma once
// What the key tool offers for a page: the saved accounts of the page's site,
// and the guard every fill runs inside.

#include <string>
#include <vector>

#include "platform/popup_menu.h"

namespace AccountMenu {

// An http address of this machine (WebAddress::IsLoopbackHost: localhost,
// 127.x.x.x, ::1), with or without a port.
bool IsLocalhostURL(const std::string& url);
// A page that may receive a password: https, or http on this machine.
bool FillablePage(const std::string& url);
// The same rule for the page's own location, as a script expression.
extern const char* const kFillableLocationJs;

// The account the key tool fills at once, given the site's accounts (as
// Vault::FindForHost lists them): the only one, when it is on the page's host
// itself and has no one-time code; else -1 (the menu is shown).
int DirectFill(const std::string& host, const std::vector<int>& list);

// The menu: "Remplir avec " and the user name (the title when it has none)
// for each account, tagged "pwfill:" and its id, with its host in parentheses
// when that is another host of the site, and below an account with a one-time
// code the item that copies it ("pwcode:"). With no account: a disabled line
// naming the host, a separator, a new account for the site ("pwnew") and the
// password manager ("passwords"); with accounts and more, the same two items
// after a separator.
std::vector<platform::popup::Item> Items(const std::string& host, const std::vector<int>& list,
                                         bool more = false);

// The script body, run by the page only while its live host is host (or
// "www." and host) and it is fillable (kFillableLocationJs).
std::string Guarded(const std::string& host, const std::string& body);

}  // namespace AccountMenu
