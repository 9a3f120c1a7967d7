// A second start-up floor: the same toolkit's window holding what the
// program's window holds (the viewport panel, the cream strip panel over it
// and the horizontal scroll bar under them, at the same places) but no
// ruler. Against it the ruler's own share of start-up shows.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

namespace {

class Panel final : public QWidget {
public:
    Panel(QWidget* parent, QColor colour) : QWidget(parent), Colour_(colour)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Colour_);
    }

private:
    QColor Colour_;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Form1");
    window.resize(994, 195);
    Panel viewport(&window, QColor(200, 204, 217));
    viewport.setGeometry(0, 0, 991, 172);
    Panel strip(&viewport, QColor(255, 251, 240));
    strip.setGeometry(0, 0, 991, 172);
    QScrollBar bar(Qt::Horizontal, &window);
    bar.setGeometry(2, 174, 984, 17);
    bar.setRange(0, 36000);
    bar.setSingleStep(10);
    bar.setPageStep(50);
    window.show();
    return QApplication::exec();
}
