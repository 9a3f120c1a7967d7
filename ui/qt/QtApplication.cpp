// The Qt backend's system driver, and the one factory that makes it.
#include <QApplication>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <string>

#include "ui/Backend.h"
#include "ui/qt/DevicePixels.h"
#include "ui/qt/FontWarmer.h"
#include "ui/qt/QtBitmap.h"
#include "ui/qt/QtErrorBox.h"
#include "ui/qt/QtForm.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/QtRuntime.h"
#include "ui/qt/QtStartup.h"
#include "ui/qt/StandardError.h"
#include "ui/qt/ToolkitThreads.h"

namespace {

std::unique_ptr<QApplication> TheApp;

// Stopped by Finalize while the application object exists; every way out
// of the program passes there (the layer's exit handler sees to it).
ui::qt::FontWarmer Fonts;

int Argc = 1;
char Arg0[] = "ruler";
char* Argv[] = {Arg0, nullptr};

class QtSystemDriver final : public ui::SystemDriver {
public:
    void Initialize() override
    {
        if (TheApp)
            return;
        const ui::qt::PlatformPrediction platform = ui::qt::EndUnlessADesktopAnswers();
        // Layout and drawing are in device pixels, scaled by the layer itself
        // from the monitor's DPI; Qt must not scale them a second time for
        // Xft.dpi. The user's own factors stay on X11: Qt's ratio then
        // carries them, and the layer lays out for the DPI times that ratio
        // (ScreenDpi). On Wayland the compositor's scale is the ratio.
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        if (platform.Wayland) {
            qunsetenv("QT_SCALE_FACTOR");
            qunsetenv("QT_SCREEN_SCALE_FACTORS");
        }
        // Under a tight address-space limit every thread's own malloc arena (64
        // MB of address space reserved for each, glibc on 64-bit) would take
        // what the program needs: one arena for all threads, as
        // MALLOC_ARENA_MAX=1 does; the threads are few and allocate little.
        if (ui::qt::TightAddressSpace())
            mallopt(M_ARENA_MAX, 1);
        // The threads Qt would wait for forever if they could not start are
        // started first; without them the program cannot run, and says so.
        ui::qt::WatchForRefusedThreads();
        if (!ui::qt::StartToolkitThreads())
            ui::qt::EndForWantOfThreads();
        // The font thread is only a head start, and under a tight address-space
        // limit its stack and malloc arena would take what the program needs.
        if (!ui::qt::TightAddressSpace())
            Fonts.Start();
        TheApp = std::make_unique<QApplication>(Argc, Argv);
        Fonts.AppMade();
        // The X connection's reader thread, started with the application.
        if (ui::qt::ThreadRefused())
            ui::qt::EndForWantOfThreads();
        ui::qt::EndOfStartup();
        if (!Fonts.Started())
            ui::qt::ReadyFontsHereOrEnd();
        // The layer decides when the program ends (TForm::HandleClosed).
        QApplication::setQuitOnLastWindowClosed(false);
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
    std::unique_ptr<ui::Raster> CreateBitmap(int width, int height, TColor fill) override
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
