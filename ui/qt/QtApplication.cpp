#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ui/Backend.h"
#include "ui/qt/QtBackend.h"
#include "ui/qt/QtDisplay.h"

namespace {

std::unique_ptr<QApplication> TheApp;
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

int ScreenDpi(const QScreen* screen)
{
    return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

}  // namespace ui::qt

void ui::backend::Initialize()
{
    if (TheApp)
        return;
    if (const auto missing = ui::qt::MissingDisplay(ui::qt::DisplayEnvironment::OfThisProcess(),
                                                    ui::qt::DisplayProbes::OfThisSystem())) {
        std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), missing->c_str());
        std::exit(EXIT_FAILURE);
    }
    // Layout and drawing are in device pixels, scaled by the layer itself
    // from the monitor's DPI; Qt must not scale them a second time.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    TheApp = std::make_unique<QApplication>(Argc, Argv);
    // The layer decides when the program ends (TForm::HandleClosed).
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's icon travels inside it, as MAINICON does in a Windows
    // executable: one picture per size under :/MAINICON. Every window then
    // carries it for title bars and task switchers.
    QIcon icon;
    for (const QFileInfo& picture : QDir(QStringLiteral(":/MAINICON")).entryInfoList(QDir::Files))
        icon.addFile(picture.filePath());
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

void ui::backend::Finalize()
{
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
    QMessageBox::critical(nullptr, QString::fromStdString(title), QString::fromStdString(message));
}

void ui::backend::SetScreenCursor(TCursor cursor)
{
    while (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
    if (cursor != crDefault)
        QApplication::setOverrideCursor(QCursor(ui::qt::ToShape(cursor)));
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
