#pragma once
// What the favorite dialog makes of the user's answers, and how an accepted
// edit reaches the rows.

#include <optional>
#include <string>

namespace FavoriteEdit {

struct Result {
  std::string name;
  std::string url;
};

// The typed name and address as the dialog accepts them: the address trimmed,
// with "https://" in front unless it begins with "http://", "https://" or
// "file:" (any letter case); the name trimmed, the final address when blank.
// Nothing for a blank address, which the dialog refuses.
std::optional<Result> Accept(const std::string& name, const std::string& url);

// Gives the first row whose address is `former` (letter case ignored) the new
// title and address; false when no row holds it any more (it was removed or
// changed while the dialog was open), and then nothing changes.
bool Apply(const std::string& former, const Result& result);

}  // namespace FavoriteEdit
