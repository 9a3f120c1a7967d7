// The Qt backend's scroll bar: the peer of a TScrollBar, a child of its
// form's window.
#pragma once

#include <memory>

#include "ui/Driver.h"
#include "ui/Form.h"
#include "ui/ScrollBar.h"

namespace ui::qt {

// `form` already has its peer.
std::unique_ptr<ScrollBarPeer> MakeScrollBarPeer(TScrollBar& bar, TForm& form);

}  // namespace ui::qt
