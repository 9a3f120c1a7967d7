// The program as it ships, but with the strip's bitmap refused: its error
// box opens while the window is being made, before the message loop runs.
// For the hostile-condition checks that need the box open (tests/e2e/hostile.sh).
#include <cstdint>

#include "app/Unit1.h"
#include "ui/Backend.h"
#include "ui/BitmapLimit.h"

int main()
{
    Application->UseDriver(ui::MakeSystemDriver());
    ui::SetBitmapPixelLimit(std::int64_t{36000} * 172 - 1);
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
