#include "vault/vault.h"

#include <cstdio>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "vault/host_key.h"
#include "vault/mac_auth.h"

namespace Vault {
namespace {

// The entries, as parallel lists of one length.
std::vector<std::string> eID, eTitle, eURL, eUser, ePass, eNotes, eOTP;
std::vector<double> eModified, eDeleted;
std::vector<long long> eLeak;

// Moment of the last unlock; 0 while the vault is not open.
double mUnlockedAt = 0;
bool mOpen = false;

std::size_t At(int i) { return i < 0 ? eID.size() : std::size_t(i); }

}  // namespace

int Count() { return int(eID.size()); }
std::string IDAt(int i) { return eID.at(At(i)); }
std::string TitleAt(int i) { return eTitle.at(At(i)); }
std::string URLAt(int i) { return eURL.at(At(i)); }
std::string UserAt(int i) { return eUser.at(At(i)); }
std::string PassAt(int i) { return ePass.at(At(i)); }
std::string NotesAt(int i) { return eNotes.at(At(i)); }
std::string OTPAt(int i) { return eOTP.at(At(i)); }
double ModifiedAt(int i) { return eModified.at(At(i)); }
double DeletedAt(int i) { return eDeleted.at(At(i)); }
std::string HostAt(int i) { return HostOfURL(URLAt(i)); }

int IndexOfID(const std::string& id) {
  for (std::size_t i = 0; i < eID.size(); ++i)
    if (Text::EqualsNoCase(eID[i], id)) return int(i);
  return -1;
}

double Stamp() { return platform::WallSeconds(); }

std::string NewID() {
  std::string bytes;
  try {
    bytes = platform::crypto::RandomBytes(8);
  } catch (const std::exception&) {
    return Numbers::Str(Stamp());
  }
  std::string id;
  char digits[3];
  for (unsigned char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", byte);
    id += digits;
  }
  return id;
}

int Add(const std::string& title, const std::string& url, const std::string& user, const std::string& pass,
        const std::string& notes, const std::string& otp) {
  if (!IsActive()) return -1;
  eID.push_back(NewID());
  eTitle.push_back(title);
  eURL.push_back(url);
  eUser.push_back(user);
  ePass.push_back(pass);
  eNotes.push_back(notes);
  eOTP.push_back(otp);
  eModified.push_back(Stamp());
  eDeleted.push_back(0);
  eLeak.push_back(-1);
  return Count() - 1;
}

void SortByRecent(std::vector<int>& list) {
  for (std::size_t k = 1; k < list.size(); ++k) {
    const int moving = list[k];
    std::size_t j = k;
    while (j > 0 && ModifiedAt(list[j - 1]) < ModifiedAt(moving)) {
      list[j] = list[j - 1];
      --j;
    }
    list[j] = moving;
  }
}

std::vector<int> FindForHost(const std::string& host) {
  std::vector<int> exact, site;
  if (host.empty()) return exact;
  for (int i = 0; i < Count(); ++i) {
    if (DeletedAt(i) != 0) continue;
    const std::string h = HostAt(i);
    if (h.empty()) continue;
    if (Text::EqualsNoCase(h, host))
      exact.push_back(i);
    else if (SameSite(h, host))
      site.push_back(i);
  }
  SortByRecent(exact);
  SortByRecent(site);
  exact.insert(exact.end(), site.begin(), site.end());
  return exact;
}

int Unlock(const std::string& reason) {
  if (IsActive()) return 0;
  const int verified = MacAuth::Verify(reason);
  if (verified == 1) return 1;
  if (verified != 0) return 2;
  mOpen = true;
  mUnlockedAt = Stamp();
  return 0;
}

bool IsActive() { return mOpen; }

std::string ErrorText(int code) {
  switch (code) {
    case 1:
      return Loc::T("Authentification annulée.");
    case 2:
      return Loc::T("L'authentification macOS n'est pas disponible : ") + MacAuth::Detail + ".";
    default:
      return Loc::T("Erreur inconnue.");
  }
}

}  // namespace Vault
