// The error box: Qt's message box, and the same message on standard error.
#pragma once

#include <string>

namespace ui::qt {

// Modal: returns once the user has closed it.
void ShowErrorBox(const std::string& title, const std::string& message);

// Whether an error box's modal loop is running, somewhere down the stack.
bool ErrorBoxOpen();

}  // namespace ui::qt
