#include "passwords/pw_tools.h"

namespace PwTools {

std::string JS(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '\r': break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\x3c"; break;
      default: out += c;
    }
  }
  out += '\'';
  return out;
}

// Copying passwords comes with the password manager; nothing to clear yet.
void FlushClipboard() {}

}  // namespace PwTools
