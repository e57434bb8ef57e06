#include "passwords/password_form_page.h"

#include <set>

#include "core/numbers.h"
#include "core/page_file.h"
#include "core/page_slots.h"
#include "platform/resources.h"
#include "theme/theme_style.h"

namespace PasswordPage {
namespace {

std::set<std::string>& FormFilesInUse() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

std::string FormTemplate() {
  const std::string script = platform::Resource("pages/passwordform.js");
  const std::string page =
      PageSlots::Fill(platform::Resource("pages/passwordform.html"), {{"/*@passwordform.js*/", script}});
  return Theme::Style(page, "passwordform");
}

std::string TakeFormFile() {
  std::set<std::string>& used = FormFilesInUse();
  std::string name = kFormFileName;
  for (int n = 2; used.count(name); ++n) name = "rezuvid_motdepasse_form" + Numbers::Str(n) + ".html";
  used.insert(name);
  return name;
}

void ReleaseFormFile(const std::string& name) { FormFilesInUse().erase(name); }

std::string WriteFormPage(const std::string& name) { return PageFile::Write(name, FormTemplate()); }

void DeleteFormPage(const std::string& name) { PageFile::Delete(name); }

}  // namespace PasswordPage
