#include "commands/command_rules.h"

#include "commands/command_registry.h"
#include "core/text.h"

namespace CommandRules {

bool IsEnabled(std::string_view tag_text, const Facts& f) {
  if (const CommandRegistry::Prefixed* prefixed = CommandRegistry::FindPrefixed(tag_text))
    return !prefixed->enabled || prefixed->enabled(f);
  const CommandRegistry::Command* command = CommandRegistry::Find(Text::Lower(tag_text));
  return !command || !command->enabled || command->enabled(f);
}

}  // namespace CommandRules
