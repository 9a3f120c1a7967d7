// The Qt backend's system driver, and the one factory that makes it.
#include <QApplication>
#include <memory>
#include <string>

#include "ui/Backend.h"
#include "ui/qt/DevicePixels.h"
#include "ui/qt/QtBitmap.h"
#include "ui/qt/QtErrorBox.h"
#include "ui/qt/QtForm.h"
#include "ui/qt/QtRuntime.h"
#include "ui/qt/QtStartup.h"
#include "ui/qt/StandardError.h"

namespace {

std::unique_ptr<QApplication> TheApp;

// Stopped by Finalize while the application object exists; every way out
// of the program passes there (the layer's exit handler sees to it).
ui::qt::FontWarmer Fonts;

class QtSystemDriver final : public ui::SystemDriver {
public:
    void Initialize() override
    {
        if (TheApp)
            return;
        TheApp = ui::qt::StartQt(Fonts);
    }

    void Finalize() override
    {
        Fonts.Stop();
        // Left as it is where tearing it down cannot be done safely; the process
        // is ending, and the system takes back what it holds:
        // - the toolkit is ending the process from inside a box's modal loop
        //   (its display went away: it calls exit), and the box and its loop
        //   are still on the stack;
        // - on Wayland, where tearing down Qt's display connection can wait
        //   forever for its event thread, which waits for a read the main
        //   thread will never finish (every Qt version).
        if (ui::qt::ErrorBoxOpen() || ui::qt::OnWayland()) {
            static QApplication* const left = TheApp.release();
            (void)left;
            return;
        }
        TheApp.reset();
    }

    void RunMessageLoop() override { QApplication::exec(); }

    void QuitMessageLoop() override { QApplication::quit(); }

    void SetScreenCursor(TCursor) override
    {
        // Nothing of its own to show: each form's window shows the screen
        // cursor while one is set (TForm::CursorAt), and its child widgets (the
        // scroll bar) and the pointer grab of a drag show their window's.
    }

    int PrimaryScreenDpi() override
    {
        return ui::qt::ScreenDpi(TheApp ? QGuiApplication::primaryScreen() : nullptr);
    }

    std::string ProgramName() override { return ui::qt::ProgramName(); }

    std::string ToolkitName() override { return "Qt " + ui::qt::RunningQtVersion(); }

    std::unique_ptr<ui::FormPeer> CreateFormPeer(TForm& form) override
    {
        return ui::qt::MakeFormPeer(form);
    }
    std::unique_ptr<TBitmap> CreateBitmap(int width, int height, TColor fill) override
    {
        return ui::qt::MakeBitmap(width, height, fill);
    }
    void ShowErrorBox(const std::string& title, const std::string& message) override
    {
        ui::qt::ShowErrorBox(title, message);
    }
};

}  // namespace

std::unique_ptr<ui::SystemDriver> ui::MakeSystemDriver()
{
    return std::make_unique<QtSystemDriver>();
}
