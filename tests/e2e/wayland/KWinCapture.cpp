// A region of a KWin session's screen, in device pixels, as a PPM file:
// asked of KWin's screenshot interface (org.kde.KWin.ScreenShot2) on the
// session bus DBUS_SESSION_BUS_ADDRESS names, which writes the pixels into
// a pipe it is given.
//
// Usage: kwin_capture X Y WIDTH HEIGHT OUT.ppm   (the region in logical units)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

[[noreturn]] void Die(const std::string& message)
{
    std::fprintf(stderr, "kwin_capture: %s\n", message.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 6)
        Die("usage: kwin_capture X Y WIDTH HEIGHT OUT.ppm");
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        Die("cannot make a pipe");

    // KWin writes once it has answered; the pipe is drained meanwhile, so
    // that a picture larger than the pipe holds does not stall it.
    QByteArray data;
    std::thread reader([&] {
        char buffer[65536];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            data.append(buffer, static_cast<qsizetype>(n));
    });

    QDBusInterface screenshots(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
        QStringLiteral("org.kde.KWin.ScreenShot2"), QDBusConnection::sessionBus());
    // Device pixels, with no cursor drawn in.
    const QVariantMap options{{QStringLiteral("native-resolution"), true},
                              {QStringLiteral("include-cursor"), false}};
    const QDBusReply<QVariantMap> reply = screenshots.call(
        QStringLiteral("CaptureArea"), std::atoi(argv[1]), std::atoi(argv[2]),
        static_cast<uint>(std::atoi(argv[3])), static_cast<uint>(std::atoi(argv[4])), options,
        QVariant::fromValue(QDBusUnixFileDescriptor(fds[1])));
    close(fds[1]);
    reader.join();
    close(fds[0]);
    if (!reply.isValid())
        Die("KWin refused the screenshot: " + reply.error().message().toStdString());

    const QVariantMap results = reply.value();
    const int width = results.value(QStringLiteral("width")).toInt();
    const int height = results.value(QStringLiteral("height")).toInt();
    const int stride = results.value(QStringLiteral("stride")).toInt();
    const auto format =
        static_cast<QImage::Format>(results.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || data.size() < qsizetype(stride) * height)
        Die("KWin sent " + std::to_string(data.size()) + " bytes for a picture of " +
            std::to_string(width) + " x " + std::to_string(height));
    const QImage picture =
        QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format)
            .convertToFormat(QImage::Format_RGB888);

    std::ofstream out(argv[5], std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y)
        out.write(reinterpret_cast<const char*>(picture.constScanLine(y)), width * 3);
    if (!out)
        Die(std::string("cannot write ") + argv[5]);
    return 0;
}
