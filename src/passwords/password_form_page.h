#pragma once
// The entry form's page: the six texts of one login, with reveal, a
// generator and a strength meter; the window fills it through its hooks and
// it sends its save or cancel back, knowing nothing of the vault. Its file
// holds no entry's data and lives in the private temporary folder; each form
// open at once has a file of its own.

#include <string>

namespace PasswordPage {

inline constexpr const char* kFormFileName = "rezuvid_motdepasse_form.html";

// The page, translated and themed.
std::string FormTemplate();
// The name of a page file that no open form uses: kFormFileName while it is
// free, else the same name numbered; given back with ReleaseFormFile.
std::string TakeFormFile();
void ReleaseFormFile(const std::string& name);
// Writes the page under that name; its address, or "" when it could not be written.
std::string WriteFormPage(const std::string& name);
// Deletes that page file; any failure is ignored.
void DeleteFormPage(const std::string& name);

}  // namespace PasswordPage
