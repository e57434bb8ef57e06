#include "core/script_literal.h"

namespace Js {
namespace {

// The literal with "\" and "'" escaped and every other character handed to
// the rule, which appends what stands for it.
template <typename Rule>
std::string Quoted(std::string_view text, Rule rule) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\'')
      out += "\\'";
    else
      rule(c, out);
  }
  out += '\'';
  return out;
}

}  // namespace

std::string BreaksEscaped(std::string_view text) {
  return Quoted(text, [](char c, std::string& out) {
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  });
}

std::string BreaksEscapedInPage(std::string_view text) {
  return Quoted(text, [](char c, std::string& out) {
    switch (c) {
      case '\r': break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\x3c"; break;
      default: out += c;
    }
  });
}

std::string BreaksAsSpacesInPage(std::string_view text) {
  return Quoted(text, [](char c, std::string& out) {
    if (c == '<')
      out += "\\x3c";
    else
      out += c == '\n' || c == '\r' ? ' ' : c;
  });
}

}  // namespace Js
