// What dpi_change.exe and the hook it places in the program share.
#pragma once

// The message the hook turns into WM_DPICHANGED inside the program: wParam
// is WM_DPICHANGED's own (the new DPI, twice), lParam the suggested window
// size (width in the low word, height in the high one).
#define RULER_E2E_DPI_TRIGGER L"RulerE2E.DpiChange"
// The window property in which the hook leaves the DPI it delivered.
#define RULER_E2E_DPI_DELIVERED L"RulerE2E.DpiDelivered"
