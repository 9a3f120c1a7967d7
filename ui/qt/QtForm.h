// The Qt backend's form window: the peer of a TForm.
#pragma once

#include <memory>

#include "ui/Driver.h"
#include "ui/Form.h"

class QWidget;

namespace ui::qt {

std::unique_ptr<FormPeer> MakeFormPeer(TForm& form);

// The native window behind a form peer made by MakeFormPeer; null for any
// other.
QWidget* WidgetOf(const FormPeer& peer);

}  // namespace ui::qt
