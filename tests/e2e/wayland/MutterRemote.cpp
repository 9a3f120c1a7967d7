// A mutter session's pointer, keyboard and screen, for the tests: one remote
// desktop session (org.gnome.Mutter.RemoteDesktop) with a screen cast of
// its monitor (org.gnome.Mutter.ScreenCast), made once and kept until this
// client ends: mutter ends both when the client that made them leaves the
// bus.
//
// Usage: mutter_remote   (with DBUS_SESSION_BUS_ADDRESS naming mutter's bus)
// It prints "ready NODE" once the devices and the cast exist (NODE: the
// cast's PipeWire node), then reads one command a line:
//   move X Y              the pointer to device pixel (X, Y) of the monitor
//   button CODE 1|0       a button (evdev code: 272 left, 273 right, 274 middle)
//   key CODE 1|0          a key (evdev code)
// and answers each with "ok" once mutter has taken it (a frame later), or
// "error ...".
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariantMap>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

[[noreturn]] void Die(const std::string& message)
{
    std::fprintf(stderr, "mutter_remote: %s\n", message.c_str());
    std::exit(1);
}

const QString kRemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kScreenCast = QStringLiteral("org.gnome.Mutter.ScreenCast");

QDBusObjectPath Path(const QDBusMessage& reply, const char* what)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        Die(std::string(what) + ": " + reply.errorMessage().toStdString());
    return reply.arguments().first().value<QDBusObjectPath>();
}

void Check(const QDBusMessage& reply, const std::string& what)
{
    if (reply.type() != QDBusMessage::ReplyMessage)
        Die(what + ": " + reply.errorMessage().toStdString());
}

class Remote : public QObject {
    Q_OBJECT
public:
    Remote() : Bus_(QDBusConnection::sessionBus())
    {
        QDBusInterface desktop(kRemoteDesktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                               kRemoteDesktop, Bus_);
        const QDBusObjectPath session =
            Path(desktop.call(QStringLiteral("CreateSession")), "CreateSession");
        Session_ = std::make_unique<QDBusInterface>(
            kRemoteDesktop, session.path(), kRemoteDesktop + QStringLiteral(".Session"), Bus_);
        const QString id = Session_->property("SessionId").toString();
        if (id.isEmpty())
            Die("the remote desktop session has no id");

        QDBusInterface cast(kScreenCast, QStringLiteral("/org/gnome/Mutter/ScreenCast"),
                            kScreenCast, Bus_);
        const QDBusObjectPath castSession =
            Path(cast.call(QStringLiteral("CreateSession"),
                           QVariantMap{{QStringLiteral("remote-desktop-session-id"), id}}),
                 "ScreenCast.CreateSession");
        QDBusInterface castOf(kScreenCast, castSession.path(),
                              kScreenCast + QStringLiteral(".Session"), Bus_);
        // The primary monitor, without the pointer drawn in.
        const QDBusObjectPath stream =
            Path(castOf.call(QStringLiteral("RecordMonitor"), QString(),
                             QVariantMap{{QStringLiteral("cursor-mode"), QVariant::fromValue(0u)}}),
                 "RecordMonitor");
        Stream_ = stream;
        if (!Bus_.connect(kScreenCast, stream.path(), kScreenCast + QStringLiteral(".Stream"),
                          QStringLiteral("PipeWireStreamAdded"), this, SLOT(OnStreamAdded(uint))))
            Die("cannot watch the screen cast's stream");
        Check(Session_->call(QStringLiteral("Start")), "Start");
        Deadline_.setSingleShot(true);
        connect(&Deadline_, &QTimer::timeout,
                [] { Die("mutter made no screen cast stream within 20 s"); });
        Deadline_.start(20000);
    }

private slots:
    void OnStreamAdded(uint node)
    {
        Deadline_.stop();
        // mutter makes a session's pointer and keyboard with their first
        // events, and the clients bound to the seat then take them anew: the
        // first events would be lost to a program already running. They
        // are made now, before the program starts, by events that change
        // nothing: the pointer to the corner, a shift key tapped.
        Check(
            Session_->call(QStringLiteral("NotifyPointerMotionAbsolute"), Stream_.path(), 0.0, 0.0),
            "the first pointer motion");
        Check(Session_->call(QStringLiteral("NotifyKeyboardKeycode"), 42u, true), "the first key");
        Check(Session_->call(QStringLiteral("NotifyKeyboardKeycode"), 42u, false), "the first key");
        std::cout << "ready " << node << std::endl;
        Commands_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(Commands_.get(), &QSocketNotifier::activated, this, &Remote::OnCommand);
    }

    void OnCommand()
    {
        std::string line;
        if (!std::getline(std::cin, line)) {
            QCoreApplication::quit();
            return;
        }
        std::istringstream words(line);
        std::string command;
        long a = -1;
        long b = -1;
        words >> command >> a >> b;
        const bool numbers = !words.fail() && a >= 0 && b >= 0;
        QDBusMessage reply;
        if (command == "move" && numbers)
            reply = Session_->call(QStringLiteral("NotifyPointerMotionAbsolute"), Stream_.path(),
                                   double(a), double(b));
        else if (command == "button" && numbers && b <= 1)
            reply = Session_->call(QStringLiteral("NotifyPointerButton"), int(a), b == 1);
        else if (command == "key" && numbers && b <= 1)
            reply = Session_->call(QStringLiteral("NotifyKeyboardKeycode"), uint(a), b == 1);
        else {
            std::cout << "error: " << line << std::endl;
            return;
        }
        if (reply.type() != QDBusMessage::ReplyMessage) {
            std::cout << "error: " << reply.errorMessage().toStdString() << std::endl;
            return;
        }
        // mutter answers once it has queued the event; it finds the surface
        // under the pointer when it next updates its stage, once a frame (at
        // 60 Hz), and a press sent sooner after a move goes where the pointer
        // was before. The next command waits for that frame.
        Commands_->setEnabled(false);
        QTimer::singleShot(20, this, [this] {
            std::cout << "ok" << std::endl;
            Commands_->setEnabled(true);
        });
    }

private:
    QDBusConnection Bus_;
    std::unique_ptr<QDBusInterface> Session_;
    QDBusObjectPath Stream_;
    std::unique_ptr<QSocketNotifier> Commands_;
    QTimer Deadline_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Lines are read as they come, not buffered ahead of the notifier.
    std::cin.rdbuf()->pubsetbuf(nullptr, 0);
    Remote remote;
    return QCoreApplication::exec();
}

#include "MutterRemote.moc"
