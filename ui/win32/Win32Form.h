// The Win32 backend's form window: the peer of a TForm.
#pragma once

#include <memory>

#include "ui/Driver.h"
#include "ui/Form.h"
#include "ui/win32/Win32System.h"

namespace ui::win32 {

std::unique_ptr<FormPeer> MakeFormPeer(TForm& form);

// The native window behind a form peer made by MakeFormPeer; null for any
// other.
HWND WindowOf(const FormPeer& peer);

}  // namespace ui::win32
