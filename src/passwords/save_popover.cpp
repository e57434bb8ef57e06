#include "passwords/save_popover.h"

#include "core/text.h"

namespace SavePopover {

int CardWidth() { return 360; }

int CardHeight(const std::string& mode) { return Text::EqualsNoCase(mode, "done") ? 70 : 148; }

}  // namespace SavePopover
