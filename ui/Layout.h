// Stored form layouts: data that describes a form's components, their
// settings and which handler method each event calls. The reader that applies
// one to a form is ui/LayoutReader.h; the form classes' binding tables are in
// ui/FormClass.h, the component classes' property tables in ui/Properties.h.
//
// A layout names everything by text, so that it stays data; the names are
// checked when it is loaded. An unknown class, property, event, component
// field or handler name is an error then, never a silent no-op.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Types.h"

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

}  // namespace ui
