#include "ui/qt/QtStartup.h"

#include <QFontDatabase>
#include <QStringList>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <optional>
#include <string>

#include "ui/qt/AddressSpace.h"
#include "ui/qt/QtDisplay.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/StandardError.h"

namespace {

// Files, sockets and pipes open at once: what the program keeps open (the
// X connection, the event loop's wake-up descriptors) and what fontconfig
// opens while it reads its caches, with room to spare.
constexpr unsigned long kFilesNeeded = 64;

// An address-space limit (ulimit -v) below this is tight: the fonts are
// readied on the GUI thread at start-up (ReadyFontsHereOrEnd) rather than on a
// thread of their own, and all threads share one malloc arena.
constexpr unsigned long long kTightAddressSpace = 512ull << 20;

// fontconfig, and FreeType under it, crash when an allocation fails while
// they read the configuration and the font caches (FcRuleDestroy under
// FcInitLoadConfigAndFonts; FT_New_Face under FcDirCacheRead); Qt starts
// them at its first text, wherever that is. Where the font thread did not
// start (a tight limit, no thread to be had), they are started here, at
// start-up, once this much address space is known to be left for them, a
// few times what they take; with less, the program ends with a line.
constexpr unsigned long long kFontRoom = 8ull << 20;

}  // namespace

namespace ui::qt {

PlatformPrediction EndUnlessADesktopAnswers()
{
    // What Qt and the libraries under it would abort on, with a core dump
    // and lines that do not tell a user what is wrong: one line instead.
    // The files are seen to first: the plugins are looked up by reading them.
    auto end = [](const std::string& problem) {
        TellOnStandardError(problem);
        std::exit(EXIT_FAILURE);
    };
    if (const std::optional<std::string> problem = TooFewFiles(kFilesNeeded))
        end(*problem);
    PlatformPrediction platform =
        PredictPlatform(DisplayEnvironment::OfThisProcess(), PlatformPluginInstalled);
    std::optional<std::string> problem = UnknownPlatform(platform);
    if (!problem)
        problem = MissingDisplay(platform, DisplayProbes::OfThisSystem());
    if (problem)
        end(*problem);
    return platform;
}

bool TightAddressSpace()
{
    return AddressSpaceBelow(kTightAddressSpace);
}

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

}  // namespace ui::qt
