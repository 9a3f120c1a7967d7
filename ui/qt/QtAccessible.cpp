#include "ui/qt/QtAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace ui::qt {

namespace {

std::vector<std::pair<const QObject*, FormAccessibility*>>& Registry()
{
    static std::vector<std::pair<const QObject*, FormAccessibility*>> forms;
    return forms;
}

// A picture a windowless control shows: an image, named by what it shows,
// with no object of Qt's behind it.
class PictureInterface final : public QAccessibleInterface {
public:
    explicit PictureInterface(QWidget& window) : Window_(window) {}

    void Set(const FormAccessibility::Picture& picture) { Picture_ = picture; }
    const FormAccessibility::Picture& Get() const { return Picture_; }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Window_.windowHandle(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(&Window_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? Picture_.Name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return {Window_.mapToGlobal(Picture_.Rect.topLeft()), Picture_.Rect.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = Picture_.Rect.isEmpty() || !Window_.isVisible();
        return state;
    }

private:
    QWidget& Window_;
    FormAccessibility::Picture Picture_;
};

// The form window: a frame (Qt calls a plain widget a client area) whose
// children are its widgets, then its pictures.
class FormInterface final : public QAccessibleWidget {
public:
    explicit FormInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const FormAccessibility* form = Form())
            state.sizeable = form->Resizable();
        return state;
    }

    int childCount() const override { return QAccessibleWidget::childCount() + Pictures(); }

    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        return index - widgets < Pictures() ? Form()->PictureAt(index - widgets) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const FormAccessibility* form = Form();
        const int picture = form != nullptr ? form->IndexOf(child) : -1;
        return picture >= 0 ? QAccessibleWidget::childCount() + picture
                            : QAccessibleWidget::indexOfChild(child);
    }

    // The widgets lie over the pictures.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (QAccessibleInterface* widget = QAccessibleWidget::childAt(x, y))
            return widget;
        for (int i = 0; i < Pictures(); ++i) {
            QAccessibleInterface* picture = Form()->PictureAt(i);
            if (picture->rect().contains(x, y))
                return picture;
        }
        return nullptr;
    }

private:
    // Null while the window is being destroyed.
    const FormAccessibility* Form() const { return FormAccessibility::Of(object()); }
    int Pictures() const
    {
        const FormAccessibility* form = Form();
        return form != nullptr ? form->PictureCount() : 0;
    }
};

QAccessibleInterface* FormFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QWidget") && FormAccessibility::Of(object) != nullptr)
        return new FormInterface(static_cast<QWidget*>(object));
    return nullptr;
}

void Announce(QAccessibleInterface* iface, QAccessible::Event type)
{
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

FormAccessibility::FormAccessibility(QWidget& window) : Window_(window)
{
    // Installed before any interface of a form window is made (Qt caches
    // them), and asked before Qt's own, which makes a plain widget's.
    static const bool installed = (QAccessible::installFactory(&FormFactory), true);
    (void)installed;
    Registry().emplace_back(&window, this);
}

FormAccessibility::~FormAccessibility()
{
    auto& forms = Registry();
    forms.erase(std::remove(forms.begin(), forms.end(),
                            std::pair<const QObject*, FormAccessibility*>(&Window_, this)),
                forms.end());
    for (const unsigned id : Pictures_)
        QAccessible::deleteAccessibleInterface(id);
}

void FormAccessibility::SetResizable(bool resizable)
{
    if (resizable == Resizable_)
        return;
    Resizable_ = resizable;
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.sizeable = true;
    QAccessibleStateChangeEvent event(&Window_, changed);
    QAccessible::updateAccessibility(&event);
}

FormAccessibility* FormAccessibility::Of(const QObject* window)
{
    for (const auto& [object, form] : Registry()) {
        if (object == window)
            return form;
    }
    return nullptr;
}

QAccessibleInterface* FormAccessibility::PictureAt(int index) const
{
    return QAccessible::accessibleInterface(Pictures_.at(static_cast<std::size_t>(index)));
}

int FormAccessibility::IndexOf(const QAccessibleInterface* picture) const
{
    for (std::size_t i = 0; i < Pictures_.size(); ++i) {
        if (QAccessible::accessibleInterface(Pictures_[i]) == picture)
            return static_cast<int>(i);
    }
    return -1;
}

void FormAccessibility::SetPictures(const std::vector<Picture>& pictures)
{
    // Nothing is sent where no assistive technology listens.
    const bool listened = QAccessible::isActive();
    while (Pictures_.size() > pictures.size()) {
        if (listened)
            Announce(QAccessible::accessibleInterface(Pictures_.back()),
                     QAccessible::ObjectDestroyed);
        QAccessible::deleteAccessibleInterface(Pictures_.back());
        Pictures_.pop_back();
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (i == Pictures_.size()) {
            auto* made = new PictureInterface(Window_);
            made->Set(pictures[i]);
            Pictures_.push_back(QAccessible::registerAccessibleInterface(made));
            if (listened)
                Announce(made, QAccessible::ObjectCreated);
            continue;
        }
        auto* picture =
            static_cast<PictureInterface*>(QAccessible::accessibleInterface(Pictures_[i]));
        const Picture before = picture->Get();
        picture->Set(pictures[i]);
        if (listened && before.Name != pictures[i].Name)
            Announce(picture, QAccessible::NameChanged);
        if (listened && before.Rect != pictures[i].Rect)
            Announce(picture, QAccessible::LocationChanged);
    }
}

}  // namespace ui::qt
