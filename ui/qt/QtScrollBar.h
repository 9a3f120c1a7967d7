// The Qt backend's scroll bar: the peer of a TScrollBar, a child of its
// form's window.
#pragma once

#include <memory>

#include "ui/Driver.h"
#include "ui/ScrollBar.h"

class QWidget;

namespace ui::qt {

class WindowScale;

// A scroll bar inside `parent`, its form's window, placed in the window's
// device pixels (`scale`, which outlives it).
std::unique_ptr<ScrollBarPeer> MakeScrollBarPeer(TScrollBar& bar, QWidget& parent,
                                                 const WindowScale& scale);

// The native control behind a scroll bar peer made by MakeScrollBarPeer;
// null for any other.
QWidget* WidgetOf(const ScrollBarPeer& peer);

}  // namespace ui::qt
