#include "ui/qt/ToolkitThreads.h"

#include <QDBusConnection>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>
#include <QtGlobal>
#include <atomic>
#include <cstdlib>
#include <string>

#include "ui/qt/AddressSpace.h"
#include "ui/qt/QtRuntime.h"
#include "ui/qt/StandardError.h"

namespace {

std::atomic<bool> Refused{false};
std::atomic<bool> StartupOver{false};
QtMessageHandler Previous = nullptr;

// What Qt prints, through the message handler and on the thread that asked,
// when pthread_create fails (QThread::start, qthread_unix.cpp: the same text
// in Qt 6.4 and 6.8).
constexpr char kRefusal[] = "QThread::start: Thread creation error";

// The line the program ends with when Qt cannot have the threads it needs.
std::string NoThreadsMessage()
{
    const std::string limit = ui::qt::AddressSpaceLimit();
    return "the toolkit (Qt) cannot start the threads it needs: " +
           (limit.empty() ? "too little memory for their stacks (ulimit -s, ulimit -v) or too many "
                            "threads (ulimit -u)"
                          : "too little memory: " + limit);
}

void NoteRefusal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Previous(type, context, message);
    if (!message.startsWith(QLatin1String(kRefusal)))
        return;
    Refused = true;
    if (StartupOver) {
        // Whatever asked for that thread may wait for it for good: the
        // program ends now, with a line, rather than hang.
        ui::qt::EndForWantOfThreads();
    }
}

}  // namespace

namespace ui::qt {

void WatchForRefusedThreads()
{
    if (!Previous)
        Previous = qInstallMessageHandler(NoteRefusal);
}

bool ThreadRefused()
{
    return Refused;
}

void EndOfStartup()
{
    StartupOver = true;
}

bool StartToolkitThreads()
{
    // D-Bus's connection manager, made by looking up a connection by a name
    // that none has: that starts its thread and waits for nothing.
    {
        const QDBusConnection none(QStringLiteral("ruler: none"));
    }
    if (Refused)
        return false;
    // Read once, when the raster engine first asks for its own pool, and
    // its fills then run on the GUI thread: the program paints little (the
    // strip is painted by the layer itself, once). A Qt without that pool
    // never reads it.
    qputenv("QT_NO_GUI_THREADPOOL", "1");
    if (RunningQt(QtDoes::PaintOnSwitchableGuiPool))
        return true;
    QThreadPool* pool = QThreadPool::globalInstance();
    // One thread, never expiring: once it runs, the pool never starts
    // another, and every part of a fill waits in its queue for that one.
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(1);
    QSemaphore ran;
    pool->start([&ran] { ran.release(); });
    if (Refused)
        return false;
    ran.acquire();  // its thread started: it runs
    return true;
}

void EndForWantOfThreads()
{
    TellOnStandardError(NoThreadsMessage());
    // Not exit: the threads that did start, and the toolkit's state, are
    // left as they are rather than torn down by static destructors that
    // would wait for the threads that did not.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace ui::qt
