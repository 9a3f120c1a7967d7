// The root of the layer's classes: TComponent, which owns the components
// made for it and frees them with itself, and the event types that a form's
// handler methods are bound to.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ruler/Types.h"

namespace ui {
struct PropertyTable;
}

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// ScrollPos is the position the scroll bar is about to take; a handler may
// change it (TScrollBar::Scroll takes whatever it holds on return).
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    TComponent* Owner() const { return Owner_; }

    // One of the component's events, as a stored layout names it: exactly
    // one member is set.
    struct EventSlot {
        TNotifyEvent* Notify = nullptr;
        TMouseEvent* Mouse = nullptr;
        TMouseMoveEvent* MouseMove = nullptr;
        TScrollEvent* Scroll = nullptr;
        bool Empty() const { return !Notify && !Mouse && !MouseMove && !Scroll; }
    };

    // What a stored layout may set and bind on a class (ui/Properties.h):
    // each class has its own table, which leads on to its base class's, and
    // overrides Published to return it.
    static const ui::PropertyTable& Properties();
    virtual const ui::PropertyTable& Published() const { return Properties(); }

    // Creates a component of class T owned by `owner`, which frees it.
    template <class T>
    static T* Create(TComponent* owner)
    {
        auto made = std::make_unique<T>(owner);
        T* raw = made.get();
        owner->Adopt(std::move(made));
        return raw;
    }

protected:
    // Frees the owned components, last made first, so children go before
    // their parents.
    void DestroyComponents();

private:
    TComponent* Owner_;
    std::vector<std::unique_ptr<TComponent>> Owned_;
    void Adopt(std::unique_ptr<TComponent> component);
};
