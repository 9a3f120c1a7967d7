// Stored form layouts: data that describes a form's components, their
// settings and which handler method each event calls, applied when the form
// is created. The form classes' binding tables are in ui/FormClass.h, the
// component classes' property tables in ui/Properties.h.
//
// A layout names everything by text, so that it stays data; the names are
// checked when it is loaded. An unknown class, property, event, component
// field or handler name is an error then, never a silent no-op.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ruler/Types.h"

class TComponent;
class TForm;

namespace ui {

// An identifier value such as bsSingle or clBtnFace.
struct Ident {
    std::string Name;
};

// A set value such as [akLeft, akTop].
struct IdentSet {
    std::vector<std::string> Names;
};

class LayoutValue {
public:
    enum class Kind { Integer, Boolean, String, Identifier, Set };

    LayoutValue(int value) : Kind_(Kind::Integer), Int_(value) {}
    LayoutValue(bool value) : Kind_(Kind::Boolean), Int_(value) {}
    LayoutValue(const char* value) : Kind_(Kind::String), Text_(value) {}
    LayoutValue(Ident value) : Kind_(Kind::Identifier), Text_(std::move(value.Name)) {}
    LayoutValue(IdentSet value) : Kind_(Kind::Set), Set_(std::move(value.Names)) {}

    Kind GetKind() const { return Kind_; }
    // Each accessor throws std::invalid_argument when the value is of
    // another kind.
    int AsInt() const;
    bool AsBool() const;
    const std::string& AsString() const;
    const std::string& AsIdent() const;
    const std::vector<std::string>& AsSet() const;

private:
    Kind Kind_;
    std::int64_t Int_ = 0;
    std::string Text_;
    std::vector<std::string> Set_;
};

struct LayoutProperty {
    std::string Name;
    LayoutValue Value;
};

struct LayoutEvent {
    std::string Event;    // e.g. "OnMouseDown"
    std::string Handler;  // the form method's name, e.g. "Image1MouseDown"
};

struct LayoutNode {
    std::string Name;
    std::string ClassName;
    std::vector<LayoutProperty> Properties;
    std::vector<LayoutEvent> Events;
    std::vector<LayoutNode> Children;
};

// A layout that cannot be applied.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

}  // namespace ui
