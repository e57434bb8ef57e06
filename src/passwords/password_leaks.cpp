// The manager's side of the breach check: the user's consent, the vault
// opened, the progress on the page's button and the outcome in its toast.
#include "core/loc.h"
#include "core/numbers.h"
#include "core/script_literal.h"
#include "passwords/leak_check.h"
#include "passwords/password_window.h"
#include "platform/dialogs.h"
#include "translations/table_data.h"
#include "vault/vault.h"

void PasswordWindow::StartLeakCheck() {
  if (LeakCheck::Running()) {
    Toast(Loc::T("Vérification déjà en cours."));
    return;
  }
  const int pressed =
      platform::dialogs::Ask({Loc::T("Vérifier si vos mots de passe figurent dans des fuites de données ?"),
                              LeakConsent(),
                              {Loc::T("Vérifier"), Loc::T("Annuler")}});
  // The question was modal: the window may have closed meanwhile.
  if (pressed != 0 || mClosed) return;
  if (!Ensure(Loc::T("vérifier vos mots de passe"))) return;
  LeakProgress(0, Vault::Count());
  LeakCheck::Start(this);
}

std::string PasswordWindow::LeakConsent() {
  // The table's key holds the domain: the text is whole before the lookup.
  const std::string text =
      "Pour chaque mot de passe, Dorv Web envoie au service Have I Been Pwned (" +
      std::string(translations::kBreachDomain) +
      ") seulement les 5 premiers caractères de son empreinte SHA-1 ; la comparaison se fait sur votre Mac. "
      "Vos mots de passe ne quittent jamais l'ordinateur. Rien n'est vérifié sans votre demande.";
  return Loc::T(text);
}

void PasswordWindow::LeakProgress(int done, int total) {
  if (mClosed || !View()) return;
  CallHook("dorvLeakState",
           Js::BreaksEscapedInPage(Loc::T("Vérification… ") + Numbers::Str(done) + "/" + Numbers::Str(total)));
}

void PasswordWindow::LeakDone(int found, int failed, int total) {
  if (mClosed || !View()) return;
  // A vault locked during the run has no list to show.
  if (Vault::IsActive())
    PushData();
  else
    ShowLocked();
  CallHook("dorvLeakState", Js::BreaksEscapedInPage(Loc::T("Vérifier les fuites…")));
  Toast(LeakSummary(found, failed, total));
}

std::string PasswordWindow::LeakSummary(int found, int failed, int total) {
  if (total > 0 && failed >= total)
    return Loc::T("Vérification impossible : une connexion à internet est nécessaire.");
  std::string text;
  if (found == 0)
    text = Loc::T("Aucun mot de passe compromis trouvé.");
  else if (found == 1)
    text = Loc::T("1 mot de passe compromis : voir « Sécurité ».");
  else
    text = Loc::F("{1} mots de passe compromis : voir « Sécurité ».", Numbers::Str(found));
  if (failed > 0 && failed < total) text += " (" + Loc::F("{1} non vérifiés", Numbers::Str(failed)) + ")";
  return text;
}
