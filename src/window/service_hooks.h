#pragma once
// The hooks through which services reach the components above them, set
// when the application or a main window starts; setting them again changes
// nothing.

namespace ServiceHooks {

void Install();

}  // namespace ServiceHooks
