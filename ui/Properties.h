// The tables a stored layout is read through. Each class lists, once and in
// its own file, the properties a layout may set on it (name, kind of value,
// setter) and the events it may bind; the layout reader (ui/LayoutReader.cpp)
// walks them from the component's class up to TComponent.
//
// Settings that are accepted and change nothing on these desktops are in
// the same tables (NoEffect), each with why it changes nothing.
#pragma once

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ruler/Types.h"
#include "ui/Events.h"
#include "ui/Layout.h"

class TComponent;
class TControl;

namespace ui {

// The kind of value a property takes. A colour is a number ($00BBGGRR) or
// a colour name.
enum class ValueKind { Integer, Boolean, String, Identifier, Set, Colour };

struct PropertyDef {
    std::string_view Name;
    ValueKind Kind;
    // Called with a value of the right kind; throws when the value itself
    // is refused.
    std::function<void(TComponent&, const LayoutValue&)> Set;
};

struct EventDef {
    std::string_view Name;
    std::function<EventSlot(TComponent&)> Slot;
};

struct PropertyTable {
    std::string_view ClassName;
    const PropertyTable* Base;
    // Makes a component of this class for a layout, or null where a layout
    // cannot name the class for a component (the form, the abstract ones).
    TControl* (*Create)(TComponent* owner);
    std::vector<PropertyDef> Properties;
    std::vector<EventDef> Events;
};

// A table entry whose setter takes the class itself.
template <class C, class F> PropertyDef Property(std::string_view name, ValueKind kind, F set)
{
    return {name, kind, [set](TComponent& c, const LayoutValue& v) { set(static_cast<C&>(c), v); }};
}

template <class C, class F> EventDef Event(std::string_view name, F slot)
{
    return {name, [slot](TComponent& c) { return slot(static_cast<C&>(c)); }};
}

// An event member as a slot; a member of no kind EventSlot lists does not
// compile.
template <class E> EventSlot Slot(E& event)
{
    return EventSlot(std::in_place_type<E*>, &event);
}

template <class C> TControl* CreateFor(TComponent* owner)
{
    return C::template Create<C>(owner);
}

// The value `ident` names among `names`. An identifier not among them is an
// error that says what it was meant to be (`what`: "colour", "anchor"...).
template <class E>
E EnumValue(std::string_view ident, std::initializer_list<std::pair<std::string_view, E>> names,
            std::string_view what)
{
    for (const auto& [name, value] : names) {
        if (name == ident)
            return value;
    }
    throw std::invalid_argument("unknown " + std::string(what) + " '" + std::string(ident) + "'");
}

// A value of ValueKind::Colour.
TColor ColorValue(const LayoutValue& value);

// A table entry for a setting that changes nothing on these desktops:
// accepted at the values `harmless` accepts (every value of its kind when
// null) and refused with `refusal` at any other, so that a layout never
// means more than it does. A colour must still name one.
PropertyDef NoEffect(std::string_view name, ValueKind kind,
                     bool (*harmless)(const LayoutValue&) = nullptr, const char* refusal = nullptr);

// For NoEffect: a setting harmless only when off.
bool IsFalse(const LayoutValue& value);

}  // namespace ui
