// A second start-up floor: the same toolkit's window holding what the
// program's window holds (the viewport panel, the cream strip panel over it
// and the horizontal scroll bar under them, at the same places) but no
// ruler. Against it the ruler's own share of start-up shows.
//
// With --label, the strip panel also draws one label, "50", where the
// program draws it and in the font it draws it with (8 points at the
// screen's DPI, crisp, unshaped). Any window that draws text pays for the
// toolkit's fonts (fontconfig, the font database, FreeType, the glyphs);
// against this one the ruler's share beyond that shows.
#include <QApplication>
#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <cmath>
#include <cstring>

namespace {

class Panel final : public QWidget {
public:
    Panel(QWidget* parent, QColor colour, bool label = false)
        : QWidget(parent), Colour_(colour), Label_(label)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Colour_);
        if (!Label_)
            return;
        QFont font(QStringLiteral("Ms Sans Serif"));
        font.setPixelSize(static_cast<int>(std::lround(8 * screen()->logicalDotsPerInch() / 72)));
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(40, 1, 100, 40), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("50"));
    }

private:
    QColor Colour_;
    bool Label_;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Form1");
    window.resize(994, 195);
    Panel viewport(&window, QColor(200, 204, 217));
    viewport.setGeometry(0, 0, 991, 172);
    Panel strip(&viewport, QColor(255, 251, 240), label);
    strip.setGeometry(0, 0, 991, 172);
    QScrollBar bar(Qt::Horizontal, &window);
    bar.setGeometry(2, 174, 984, 17);
    bar.setRange(0, 36000);
    bar.setSingleStep(10);
    bar.setPageStep(50);
    window.show();
    return QApplication::exec();
}
