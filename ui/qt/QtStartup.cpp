#include "ui/qt/QtStartup.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtGlobal>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <system_error>

#include "ui/qt/AddressSpace.h"
#include "ui/qt/QtDisplay.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/StandardError.h"
#include "ui/qt/ToolkitThreads.h"

namespace ui::qt {

namespace {

// Files, sockets and pipes open at once: what the program keeps open (the
// X connection, the event loop's wake-up descriptors) and what fontconfig
// opens while it reads its caches, with room to spare.
constexpr unsigned long kFilesNeeded = 64;

// An address-space limit (ulimit -v) below this is tight: the fonts are
// readied on the GUI thread at start-up (ReadyFontsHereOrEnd) rather than on a
// thread of their own, and all threads share one malloc arena, as
// MALLOC_ARENA_MAX=1 does: each thread's own (64 MB of address space
// reserved for each, glibc on 64-bit) would take what the program needs,
// and the threads are few and allocate little.
constexpr unsigned long long kTightAddressSpace = 512ull << 20;

// fontconfig, and FreeType under it, crash when an allocation fails while
// they read the configuration and the font caches (FcRuleDestroy under
// FcInitLoadConfigAndFonts; FT_New_Face under FcDirCacheRead); Qt starts
// them at its first text, wherever that is. Where the font thread did not
// start (a tight limit, no thread to be had), they are started here, at
// start-up, once this much address space is known to be left for them, a
// few times what they take; with less, the program ends with a line.
constexpr unsigned long long kFontRoom = 8ull << 20;

// Qt keeps a reference to the count for as long as the application lives.
int Argc = 1;
char Arg0[] = "ruler";
char* Argv[] = {Arg0, nullptr};

[[noreturn]] void EndWith(const std::string& problem)
{
    TellOnStandardError(problem);
    std::exit(EXIT_FAILURE);
}

// The toolkit and the libraries under it abort when they cannot open the
// files, sockets and pipes they need. The soft limit on open files is
// raised to `needed` where the hard limit allows; where it does not, the
// line to end with.
std::optional<std::string> TooFewFiles(unsigned long needed)
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY ||
        files.rlim_cur >= needed)
        return std::nullopt;
    rlim_t most = files.rlim_max;
    if (files.rlim_max == RLIM_INFINITY || files.rlim_max >= needed) {
        const rlimit raised{needed, files.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            return std::nullopt;
        most = files.rlim_cur;
    }
    return "no more than " + std::to_string(most) +
           " files may be open at once (ulimit -n), and this program needs " +
           std::to_string(needed);
}

// No desktop to show a window on, no such window system plugin, too few
// files: says so and ends. Otherwise returns which plugin Qt will take.
PlatformPrediction EndUnlessADesktopAnswers()
{
    // The files are seen to first: the plugins are looked up by reading them.
    if (const std::optional<std::string> problem = TooFewFiles(kFilesNeeded))
        EndWith(*problem);
    PlatformPrediction platform =
        PredictPlatform(DisplayEnvironment::OfThisProcess(), PlatformPluginInstalled);
    std::optional<std::string> problem = UnknownPlatform(platform);
    if (!problem)
        problem = MissingDisplay(platform, DisplayProbes::OfThisSystem());
    if (problem)
        EndWith(*problem);
    return platform;
}

// Layout and drawing are in device pixels, scaled by the layer itself from
// the monitor's DPI; Qt must not scale them a second time for Xft.dpi. The
// user's own factors stay on X11: Qt's ratio then carries them, and the
// layer lays out for the DPI times that ratio (ScreenDpi). On Wayland the
// compositor's scale is the ratio.
void LeaveScalingToTheLayer(const PlatformPrediction& platform)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (platform.Wayland) {
        qunsetenv("QT_SCALE_FACTOR");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
    }
}

// The fonts read on this thread, where there is room for them, or the end.
void ReadyFontsHereOrEnd()
{
    if (!AddressSpaceLeft(kFontRoom)) {
        const std::string limit = AddressSpaceLimit();
        TellOnStandardError("too little memory left to read the fonts" +
                            (limit.empty() ? "" : ": " + limit));
        std::_Exit(EXIT_FAILURE);
    }
    FcInit();
    QFontDatabase::families();
}

}  // namespace

std::unique_ptr<QApplication> StartQt(FontWarmer& fonts)
{
    // Qt would abort, with a core dump and lines a user cannot act on: one line instead.
    const PlatformPrediction platform = EndUnlessADesktopAnswers();
    // Qt reads these as its application object is made.
    LeaveScalingToTheLayer(platform);
    // Under a tight limit, a malloc arena per thread would take what the program needs.
    const bool tight = AddressSpaceBelow(kTightAddressSpace);
    if (tight)
        mallopt(M_ARENA_MAX, 1);
    // From here on, a thread Qt could not start is noticed rather than waited for.
    WatchForRefusedThreads();
    // The threads Qt would wait for forever, started while the program can still say so.
    if (!StartToolkitThreads())
        EndForWantOfThreads();
    // Only a head start, whose stack and arena a tight limit cannot spare.
    if (!tight)
        fonts.Start();
    // Qt connects to the display and starts the X connection's reader thread.
    auto app = std::make_unique<QApplication>(Argc, Argv);
    fonts.AppMade();
    if (ThreadRefused())
        EndForWantOfThreads();
    // From now on, a refused thread ends the program at once rather than hang it.
    EndOfStartup();
    // fontconfig crashes if memory runs out as it starts: read now, with room for it, or end.
    if (!fonts.Started())
        ReadyFontsHereOrEnd();
    // The layer decides when the program ends (TForm::HandleClosed).
    QApplication::setQuitOnLastWindowClosed(false);
    return app;
}

void FontWarmer::Start()
{
    if (Started_)
        return;
    Started_ = true;
    try {
        Thread_ = std::jthread([appMade = AppMade_.get_future()]() mutable {
            FcInit();
            if (appMade.get())
                QFontDatabase::families();
        });
    } catch (const std::system_error&) {
        // No thread to be had (address space or process limits): the fonts
        // are readied at start-up, on the GUI thread.
    }
}

void FontWarmer::Stop()
{
    HandOver(false);
    if (Thread_.joinable())
        Thread_.join();
}

void FontWarmer::HandOver(bool appMade)
{
    if (HandedOver_)
        return;
    HandedOver_ = true;
    AppMade_.set_value(appMade);
}

}  // namespace ui::qt
