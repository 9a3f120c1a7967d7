// The window layer, as the program includes it: an application object, a
// screen, a form and the few controls the program is made of, and the
// stored layouts they are loaded from.
//
// Everything here is portable. A backend (ui/qt or ui/win32, picked when the
// build is configured) supplies the native windows, bitmaps and the message
// loop as the drivers of ui/Driver.h, which the program's entry hands to the
// application. docs/architecture.md tells which file holds what.
#pragma once

#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Component.h"
#include "ui/Control.h"
#include "ui/Form.h"
#include "ui/FormClass.h"
#include "ui/Image.h"
#include "ui/Layout.h"
#include "ui/LayoutReader.h"
#include "ui/Panel.h"
#include "ui/Properties.h"
#include "ui/ScrollBar.h"
