#pragma once
// The list pages' templates; their places are filled as core/page_slots.h does.

#include <string>

#include "core/page_slots.h"

namespace PageSlots {

// A list page of the program (resources/pages/<name>) with the style and the
// script that the history and notes pages share put in at their places,
// translated and themed for the page word; its data places untouched.
std::string ListTemplate(const std::string& name, const std::string& word);

}  // namespace PageSlots
