#include "ui/Application.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ui/Driver.h"
#include "ui/Guard.h"

namespace {
TScreen TheScreen;
TApplication TheApplication;
}  // namespace

TApplication* Application = &TheApplication;
TScreen* Screen = &TheScreen;

void TScreen::SetCursor(TCursor value)
{
    if (value == Cursor_)
        return;
    Cursor_ = value;
    ui::System().SetScreenCursor(value);
    for (TForm* form : std::vector<TForm*>(Forms()))
        form->ScreenCursorChanged(value);
}

const std::vector<TForm*>& TScreen::Forms() const
{
    return Application->FormList();
}

int TScreen::PixelsPerInch() const
{
    return ui::UsableDpi(ui::System().PrimaryScreenDpi());
}

TApplication::TApplication() : TComponent(nullptr)
{
    ui::SetErrorSink([this](const std::string& message) { ShowException(message); });
}

TApplication::~TApplication()
{
    Shutdown();
    // Nothing may report to this object once it is gone.
    ui::SetErrorSink(nullptr);
    ui::SetSystem(nullptr);
}

void TApplication::UseDriver(std::unique_ptr<ui::SystemDriver> driver)
{
    Driver_ = std::move(driver);
    ui::SetSystem(Driver_.get());
}

void TApplication::Shutdown()
{
    // Forms hold native windows, which must go before the toolkit itself.
    MainForm_ = nullptr;
    // The forms leave the list before they go, so nothing reaches one that
    // is half destroyed.
    Forms_.clear();
    DestroyComponents();
    if (Initialized_)
        ui::System().Finalize();
    Initialized_ = false;
}

void TApplication::Initialize()
{
    if (Initialized_)
        return;
    ui::System().Initialize();
    Initialized_ = true;
    // For programs that never run the message loop: left to static
    // destruction, the toolkit's own globals (made during Initialize, so
    // destroyed before this object) would be gone before the windows that
    // use them. An exit handler registered now runs before those globals
    // are torn down.
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit([] { Application->Shutdown(); });
    }
    if (Title.empty())
        Title = ui::System().ProgramName();
}

std::string TApplication::Toolkit() const
{
    return ui::System().ToolkitName();
}

void TApplication::AddForm(TForm* form)
{
    Initialize();
    Forms_.push_back(form);
    form->ScreenCursorChanged(Screen->Cursor());
    if (MainForm_ == nullptr) {
        MainForm_ = form;
        // The program ends when its main form closes: Run returns.
        form->SetClosedNotification([this] { Terminate(); });
    }
}

void TApplication::Run()
{
    if (MainForm_ == nullptr)
        return;
    MainForm_->Show();
    ui::System().RunMessageLoop();
    // The main form is closed and the program is ending: free the windows
    // while the toolkit is whole. Left to exit, they would outlive parts of
    // it (thread-local storage goes first) and crash the program on its way
    // out instead of ending it with status 0.
    Shutdown();
}

void TApplication::Terminate()
{
    ui::System().QuitMessageLoop();
}

void TApplication::ShowException(const std::string& message)
{
    // A modal box takes the mouse: no drag may outlive it. Ending a drag
    // runs release handlers, which may fail too; their errors are shown
    // after this one instead of escaping the application's error handler.
    std::vector<std::string> releaseErrors;
    for (TForm* form : std::vector<TForm*>(Screen->Forms())) {
        if (auto error = ui::ErrorOf([form] { form->CancelMouseCapture(); }))
            releaseErrors.push_back(*error);
    }
    ui::System().ShowErrorBox(Title, message);
    for (const std::string& more : releaseErrors)
        ui::System().ShowErrorBox(Title, more);
}

void TApplication::FailStartup(const std::string& message)
{
    ui::System().ShowErrorBox(Title, message);
    std::exit(EXIT_FAILURE);
}
