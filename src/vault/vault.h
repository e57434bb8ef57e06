#pragma once
// The password vault: the saved logins while it is open, and its opening.
// Entries are held in memory only; the sealed file, the key in the keyring,
// locking and the auto-lock come with the vault's own work. Once opened, the
// vault stays open for the rest of the run.

#include <string>
#include <vector>

namespace Vault {

// ---- entries ----
// Entry i is element i of every list, in the order entries were added. An
// index outside 0 .. Count()-1 given to an accessor throws std::out_of_range.
int Count();
std::string IDAt(int i);
std::string TitleAt(int i);
std::string URLAt(int i);
std::string UserAt(int i);
std::string PassAt(int i);
std::string NotesAt(int i);
std::string OTPAt(int i);
double ModifiedAt(int i);
double DeletedAt(int i);  // 0: live; else the moment it went to the trash
// The host of the entry's site address (HostOfURL).
std::string HostAt(int i);
// The first entry with that id (letter case ignored), -1 when none.
int IndexOfID(const std::string& id);

// Seconds since 1970 with fractions; every stamp of the vault.
double Stamp();
// 16 upper-case hexadecimal digits from 8 random bytes.
std::string NewID();

// Appends a live entry with a new id and the current stamp; its index, or -1
// while the vault is not open.
int Add(const std::string& title, const std::string& url, const std::string& user, const std::string& pass,
        const std::string& notes, const std::string& otp);

// Sorts entry indexes in place, most recently modified first; equal stamps keep their order.
void SortByRecent(std::vector<int>& list);
// The live entries of a host's site: those of the host itself (letter case
// ignored), then those of other hosts of the same site, each group most
// recent first. Empty for an empty host or while the vault is not open.
std::vector<int> FindForHost(const std::string& host);

// ---- opening ----
// Opens the vault after the user of the session has given the session's
// password, asked with reason, a phrase that ends the sentence "Entrez le mot
// de passe de votre session Mac pour {1}.". An open vault asks nothing.
// 0 open, 1 cancelled or refused, 2 the check is not available.
int Unlock(const std::string& reason);
bool IsActive();
// The words for an unlock that failed.
std::string ErrorText(int code);

}  // namespace Vault
