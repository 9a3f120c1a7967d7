// The reader that applies a stored layout (ui/Layout.h) to a form, through
// the property tables of the classes it names (ui/Properties.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Component.h"
#include "ui/Layout.h"

class TForm;

namespace ui {

// What loading needs from a form class: to store a component into the field
// of the same name, and to bind a handler, found by its method name, to an
// event slot. Both return false when there is no such field or method.
class FormBinder {
public:
    virtual ~FormBinder() = default;
    virtual bool BindField(std::string_view name, TComponent* component) const = 0;
    virtual bool BindHandler(std::string_view method, TComponent& target,
                             std::string_view event) const = 0;
    virtual std::vector<std::string> FieldNames() const = 0;
};

// Applies `layout` to `form`: creates each component by its class name,
// parents it as the tree says, sets its properties in order, binds its events
// and fields. Throws LayoutError on any name it cannot resolve and when a
// field is left without a component of its name.
void ApplyLayout(TForm& form, const LayoutNode& layout, const FormBinder& binder);

// Sets the property `name` on `component`; a name its class does not list,
// a value of the wrong kind and a refused value throw.
void SetProperty(TComponent& component, std::string_view name, const LayoutValue& value);

// The event slot `name` stands for on `component`; none when its class has
// no event of that name.
std::optional<EventSlot> FindEvent(TComponent& component, std::string_view name);

}  // namespace ui
