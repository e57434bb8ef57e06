#include "commands/command_rules.h"

#include "commands/command_registry.h"
#include "core/text.h"

namespace CommandRules {

bool IsEnabled(std::string_view tag_text, const Facts& f) {
  const std::string tag = Text::Lower(tag_text);
  if (tag.starts_with("devopen:")) return f.web_page;
  if (tag.starts_with("devua:") || tag.starts_with("devrwd:")) return f.has_tab;
  const CommandRegistry::Command* command = CommandRegistry::Find(tag);
  return !command || !command->enabled || command->enabled(f);
}

}  // namespace CommandRules
