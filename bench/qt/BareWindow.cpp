// The floor for start-up and memory: the same toolkit's bare window, of the
// program's client size, painted once in one colour, and nothing else. It
// starts the toolkit the way the program's backend does.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(255, 251, 240));
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    auto* app = new QApplication(argc, argv);
    int status = 0;
    {
        BareWindow window;
        window.setAttribute(Qt::WA_OpaquePaintEvent);
        window.setWindowTitle("Form1");
        window.resize(994, 195);
        window.show();
        status = QApplication::exec();
    }
    // Ends as the program does: on Wayland the application object is left
    // to the system, since tearing Qt's display connection down there now
    // and then waits forever (ui/qt/QtApplication.cpp).
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        delete app;
    return status;
}
