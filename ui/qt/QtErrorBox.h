#pragma once

namespace ui::qt {

// Whether an error box's modal loop is running, somewhere down the stack.
bool ErrorBoxOpen();

}  // namespace ui::qt
