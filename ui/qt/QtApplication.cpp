#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>

#include "ui/Backend.h"
#include "ui/qt/DevicePixels.h"
#include "ui/qt/FontWarmer.h"
#include "ui/qt/QtBackend.h"
#include "ui/qt/QtDisplay.h"
#include "ui/qt/ToolkitThreads.h"
#include "ui/qt/X11Frame.h"

namespace {

std::unique_ptr<QApplication> TheApp;

// Stopped by Finalize while the application object exists; every way out
// of the program passes there (the layer's exit handler sees to it).
ui::qt::FontWarmer Fonts;
// Error boxes whose modal loop is running.
int OpenErrorBoxes = 0;

// Files, sockets and pipes open at once: what the program keeps open (the
// X connection, the event loop's wake-up descriptors) and what fontconfig
// opens while it reads its caches, with room to spare.
constexpr unsigned long kFilesNeeded = 64;

// Whether a window system plugin answers to `name`, found where Qt looks
// for them, by the keys each declares; read from the files, none loaded.
bool PlatformPluginInstalled(const std::string& name)
{
    QStringList directories;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty())
        directories << own;
    for (const QString& path : QCoreApplication::libraryPaths())
        directories << path + QStringLiteral("/platforms");
    const QString wanted = QString::fromStdString(name);
    for (const QString& directory : directories) {
        for (const QFileInfo& file : QDir(directory).entryInfoList(QDir::Files)) {
            const QJsonArray keys = QPluginLoader(file.absoluteFilePath())
                                        .metaData()
                                        .value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            for (const QJsonValue& key : keys)
                if (key.toString().compare(wanted, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

// An address-space limit (ulimit -v) below this is tight: the fonts are
// readied on the GUI thread at start-up (ReadyFontsHere) rather than on a
// thread of their own, and all threads share one malloc arena.
constexpr unsigned long long kTightAddressSpace = 512ull << 20;

[[noreturn]] void EndForWantOfThreads()
{
    std::fprintf(stderr, "%s: %s\n", ui::backend::ProgramName().c_str(), ui::qt::NoThreadsMessage().c_str());
    std::fflush(stderr);
    // Not exit: the threads that did start, and the toolkit's state, are
    // left as they are rather than torn down by static destructors that
    // would wait for the threads that did not.
    std::_Exit(EXIT_FAILURE);
}

// fontconfig, and FreeType under it, crash when an allocation fails while
// they read the configuration and the font caches (FcRuleDestroy under
// FcInitLoadConfigAndFonts; FT_New_Face under FcDirCacheRead); Qt starts
// them at its first text, wherever that is. Where the font thread did not
// start (a tight limit, no thread to be had), they are started here, at
// start-up, once this much address space is known to be left for them
// (they took less than 3 MB on Debian 12 with its default fonts: with 2 MB
// left they crashed); with less, the program ends with a line.
constexpr unsigned long long kFontRoom = 8ull << 20;

void ReadyFontsHere()
{
    if (!ui::qt::AddressSpaceLeft(kFontRoom)) {
        const std::string limit = ui::qt::AddressSpaceLimit();
        std::fprintf(stderr, "%s: too little memory left to read the fonts%s\n", ui::backend::ProgramName().c_str(),
                     limit.empty() ? "" : (": " + limit).c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    FcInit();
    QFontDatabase::families();
}

int Argc = 1;
char Arg0[] = "ruler";
char* Argv[] = {Arg0, nullptr};

}  // namespace

namespace ui::qt {

QRgb ToRgb(TColor color)
{
    if (IsSystemColor(color))
        return ToQColor(color).rgb();
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

QColor ToQColor(TColor color)
{
    if (!IsSystemColor(color))
        return QColor(RedOf(color), GreenOf(color), BlueOf(color));
    const QPalette palette = QApplication::palette();
    switch (SystemColorIndex(color)) {
    case SystemColorIndex(clBtnFace): return palette.color(QPalette::Button);
    case SystemColorIndex(clWindowText): return palette.color(QPalette::WindowText);
    default: return palette.color(QPalette::Window);
    }
}

TColor FromRgb(QRgb rgb)
{
    return RGBToColor(static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                      static_cast<std::uint8_t>(qBlue(rgb)));
}

Qt::CursorShape ToShape(TCursor cursor)
{
    switch (cursor) {
    case crSizeWE: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace ui::qt

void ui::backend::Initialize()
{
    if (TheApp)
        return;
    // What Qt and the libraries under it would abort on, with a core dump
    // and lines that do not tell a user what is wrong: one line instead.
    const auto environment = ui::qt::DisplayEnvironment::OfThisProcess();
    std::optional<std::string> problem = ui::qt::TooFewFiles(kFilesNeeded);
    if (!problem)
        problem = ui::qt::UnknownPlatform(environment, PlatformPluginInstalled);
    if (!problem)
        problem = ui::qt::MissingDisplay(environment, ui::qt::DisplayProbes::OfThisSystem());
    if (problem) {
        std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), problem->c_str());
        std::exit(EXIT_FAILURE);
    }
    // Layout and drawing are in device pixels, scaled by the layer itself
    // from the monitor's DPI; Qt must not scale them a second time.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    // Under a tight address-space limit every thread's own malloc arena (64
    // MB of address space reserved for each, glibc on 64-bit) would take
    // what the program needs: one arena for all threads, as
    // MALLOC_ARENA_MAX=1 does; the threads are few and allocate little.
    if (ui::qt::AddressSpaceBelow(kTightAddressSpace))
        mallopt(M_ARENA_MAX, 1);
    // The threads Qt would wait for forever if they could not start are
    // started first; without them the program cannot run, and says so.
    ui::qt::WatchForRefusedThreads();
    if (!ui::qt::StartToolkitThreads())
        EndForWantOfThreads();
    // The font thread is only a head start, and under a tight address-space
    // limit its stack and malloc arena would take what the program needs.
    if (!ui::qt::AddressSpaceBelow(kTightAddressSpace))
        Fonts.Start();
    TheApp = std::make_unique<QApplication>(Argc, Argv);
    Fonts.AppMade();
    // The X connection's reader thread, started with the application.
    if (ui::qt::ThreadRefused())
        EndForWantOfThreads();
    ui::qt::EndOfStartup();
    if (!Fonts.Started())
        ReadyFontsHere();
    // The layer decides when the program ends (TForm::HandleClosed).
    QApplication::setQuitOnLastWindowClosed(false);
}

void ui::backend::Finalize()
{
    Fonts.Stop();
    // Left as it is where tearing it down cannot be done safely; the process
    // is ending, and the system takes back what it holds:
    // - the toolkit is ending the process from inside a box's modal loop
    //   (its display went away: it calls exit), and the box and its loop
    //   are still on the stack;
    // - on Wayland, Qt's display connection, torn down, now and then waits
    //   forever for its event thread, which waits for a read the main
    //   thread will never finish (a hang at exit in about one close in
    //   fifty with 6.4, and still now and then with 6.8: every version).
    const bool wayland = TheApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (OpenErrorBoxes > 0 || wayland) {
        static QApplication* const left = TheApp.release();
        (void)left;
        return;
    }
    TheApp.reset();
}

void ui::backend::RunMessageLoop()
{
    QApplication::exec();
}

void ui::backend::QuitMessageLoop()
{
    QApplication::quit();
}

void ui::backend::ShowErrorBox(const std::string& title, const std::string& message)
{
    // On standard error as well: it reaches the user even where the box
    // cannot be shown or read (no memory left for it, the display gone).
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), message.c_str());
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(message),
                    QMessageBox::Ok);
    box.winId();  // its native window made now, to carry the icon when shown
    ui::qt::SetProgramIcon(box);
    ++OpenErrorBoxes;
    box.exec();
    --OpenErrorBoxes;
}

void ui::backend::SetScreenCursor(TCursor)
{
    // Nothing of its own to show: each form's window shows the screen
    // cursor while one is set (TForm::CursorAt), and its child widgets (the
    // scroll bar) and the pointer grab of a drag show their window's.
}

int ui::backend::PrimaryScreenDpi()
{
    return ui::qt::ScreenDpi(TheApp ? QGuiApplication::primaryScreen() : nullptr);
}

std::string ui::backend::ProgramName()
{
    const QString path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString name = QFileInfo(path).completeBaseName();
    return name.isEmpty() ? std::string("ruler") : name.toStdString();
}
