// What assistive technology (AT-SPI, through Qt's bridge) is told of a form
// window beyond what Qt knows of a plain widget: that it is a frame,
// resizable only as its border allows, and the pictures its windowless
// controls show, as children after its widgets.
#pragma once

#include <QRect>
#include <QString>
#include <vector>

class QAccessibleInterface;
class QObject;
class QWidget;

namespace ui::qt {

class FormAccessibility {
public:
    // `window` is the form's native window, which outlives this.
    explicit FormAccessibility(QWidget& window);
    ~FormAccessibility();
    FormAccessibility(const FormAccessibility&) = delete;
    FormAccessibility& operator=(const FormAccessibility&) = delete;

    // Announced as a change of state where an assistive technology listens.
    void SetResizable(bool resizable);
    bool Resizable() const { return Resizable_; }

    struct Picture {
        QString Name;
        QRect Rect;  // in the window's logical units
    };
    // Tells a listening assistive technology what changed: a picture added,
    // gone, renamed or moved.
    void SetPictures(const std::vector<Picture>& pictures);

    int PictureCount() const { return static_cast<int>(Pictures_.size()); }
    QAccessibleInterface* PictureAt(int index) const;
    int IndexOf(const QAccessibleInterface* picture) const;

    // The one for `window`, or null.
    static FormAccessibility* Of(const QObject* window);

private:
    QWidget& Window_;
    bool Resizable_ = true;
    // Interfaces of no QObject of their own: registered with Qt by id, and
    // removed from its cache when they go.
    std::vector<unsigned> Pictures_;
};

}  // namespace ui::qt
