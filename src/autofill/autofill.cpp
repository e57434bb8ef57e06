#include "autofill/autofill.h"

namespace Autofill {

// The login watch comes with the autofill work.
std::string FocusScript() { return ""; }

}  // namespace Autofill
