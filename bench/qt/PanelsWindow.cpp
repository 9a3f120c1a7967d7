// A second start-up floor: the same toolkit's window holding what the
// program's window holds (the viewport panel, the cream strip panel over it
// and the horizontal scroll bar under them, at the same places, read from
// the program's stored layout) but no ruler. Against it the ruler's own
// share of start-up shows.
//
// With --label, the strip panel also draws one label, "50", where the
// program draws it and in the font it draws it with (the ruler's label font,
// made as the program's bitmaps make it). Any window that draws text pays
// for the toolkit's fonts (fontconfig, the font database, FreeType, the
// glyphs); against this one the ruler's share beyond that shows.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/Unit1Layout.h"
#include "ruler/Ruler.h"
#include "ui/Bitmap.h"
#include "ui/Properties.h"
#include "ui/qt/QtConversions.h"

namespace {

// Names are views, not strings: a returned reference must not look as if it
// could point into a temporary made for the argument.
const ui::LayoutValue& Property(const ui::LayoutNode& node, std::string_view name)
{
    for (const auto& property : node.Properties)
        if (property.Name == name)
            return property.Value;
    throw std::invalid_argument(node.Name + " has no " + std::string(name));
}

int Int(const ui::LayoutNode& node, std::string_view name)
{
    return Property(node, name).AsInt();
}

const ui::LayoutNode& Child(const ui::LayoutNode& node, std::string_view name)
{
    for (const auto& child : node.Children)
        if (child.Name == name)
            return child;
    throw std::invalid_argument(node.Name + " has no " + std::string(name));
}

void Place(QWidget& widget, const ui::LayoutNode& node)
{
    widget.setGeometry(Int(node, "Left"), Int(node, "Top"), Int(node, "Width"),
                       Int(node, "Height"));
}

class Panel final : public QWidget {
public:
    Panel(QWidget* parent, const ui::LayoutNode& node, bool label = false)
        : QWidget(parent), Colour_(ui::qt::ToQColor(ui::ColorValue(Property(node, "Color")))),
          Label_(label)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        Place(*this, node);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Colour_);
        if (!Label_)
            return;
        painter.setFont(ui::qt::ToQFont(ruler::kLabelFont, ui::kBitmapDpi));
        painter.setPen(ui::qt::ToQColor(ruler::kLabelFont.Color));
        painter.drawText(
            QRect(ruler::kLabelSpacing + ruler::kLabelOffsetX, ruler::kLabelTopRow, 100, 40),
            Qt::AlignLeft | Qt::AlignTop, QStringLiteral("50"));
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
    const ui::LayoutNode& form = TForm1Layout();
    QWidget window;
    window.setWindowTitle(QString::fromStdString(Property(form, "Caption").AsString()));
    window.resize(Int(form, "ClientWidth"), Int(form, "ClientHeight"));
    const ui::LayoutNode& base = Child(form, "PanelBase");
    Panel viewport(&window, base);
    Panel strip(&viewport, Child(base, "Panel1"), label);
    const ui::LayoutNode& barNode = Child(form, "ScrollBar1");
    QScrollBar bar(Qt::Horizontal, &window);
    Place(bar, barNode);
    bar.setRange(Int(barNode, "Min"), Int(barNode, "Max"));
    bar.setSingleStep(Int(barNode, "SmallChange"));
    bar.setPageStep(Int(barNode, "LargeChange"));
    window.show();
    return QApplication::exec();
}
