#include <cstdio>
#include <string_view>

#include "app/Unit1.h"
#include "ui/Backend.h"

int main(int argc, char* argv[])
{
    // The window layer runs on the drivers of the backend this program is
    // linked with.
    Application->UseDriver(ui::MakeSystemDriver());
    // The one option: which program this is, answered without a window.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("ruler %s (%s)\n", RULER_VERSION, Application->Toolkit().c_str());
        return 0;
    }
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
