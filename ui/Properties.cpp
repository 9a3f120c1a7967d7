#include "ui/Properties.h"

namespace ui {

namespace {

// Throws, through the value's own accessor, when `value` is not of `kind`.
void CheckKind(ValueKind kind, const LayoutValue& value)
{
    switch (kind) {
    case ValueKind::Integer: value.AsInt(); break;
    case ValueKind::Boolean: value.AsBool(); break;
    case ValueKind::String: value.AsString(); break;
    case ValueKind::Identifier: value.AsIdent(); break;
    case ValueKind::Set: value.AsSet(); break;
    case ValueKind::Colour:
        if (value.GetKind() != LayoutValue::Kind::Integer)
            value.AsIdent();
        break;
    }
}

// A setting a layout may carry that changes nothing here, at least at the
// values `Harmless` accepts (all of its kind when null); other values are
// refused with `Refusal`, so that a layout never means more than it does.
struct NoEffectSetting {
    std::string_view ClassName;
    std::string_view Name;
    ValueKind Kind;
    bool (*Harmless)(const LayoutValue&);
    const char* Refusal;
};

bool IsFalse(const LayoutValue& v) { return !v.AsBool(); }

const NoEffectSetting kNoEffect[] = {
    // The form paints each pixel once, back to front with what is already
    // covered excluded, so there is no flicker for a back buffer to hide.
    {"TControl", "DoubleBuffered", ValueKind::Boolean, nullptr, nullptr},
    // Ctl3D changes the look of a border; a panel's only edge is its bevel.
    {"TPanel", "Ctl3D", ValueKind::Boolean, nullptr, nullptr},
    // A panel here has no caption to show or hide.
    {"TPanel", "ShowCaption", ValueKind::Boolean, nullptr, nullptr},
    // A panel always paints its own colour; it never shows its parent's
    // background through it.
    {"TPanel", "ParentBackground", ValueKind::Boolean, &IsFalse,
     "a panel always paints its own colour"},
    // Panels never take the focus, and Tab moves it between scroll bars in
    // the order they were made.
    {"TPanel", "TabOrder", ValueKind::Integer, nullptr, nullptr},
    {"TScrollBar", "TabOrder", ValueKind::Integer, nullptr, nullptr},
    // A scroll bar here is always horizontal.
    {"TScrollBar", "Kind", ValueKind::Identifier,
     [](const LayoutValue& v) { return v.AsIdent() == "sbHorizontal"; },
     "only horizontal scroll bars are supported"},
    // An image shows its bitmap 1:1 from its top-left corner.
    {"TImage", "Stretch", ValueKind::Boolean, &IsFalse,
     "only unscaled, uncentred images are supported"},
    {"TImage", "Center", ValueKind::Boolean, &IsFalse,
     "only unscaled, uncentred images are supported"},
    {"TImage", "Proportional", ValueKind::Boolean, &IsFalse,
     "only unscaled, uncentred images are supported"},
    // The window system places every new window; the form only keeps its
    // designed size.
    {"TForm", "Position", ValueKind::Identifier,
     [](const LayoutValue& v) { return v.AsIdent() == "poDefaultPosOnly"; },
     "only the window system's default position is supported"},
    // The form's font is what controls that show text would inherit; none
    // here does (an image's canvas has a font of its own).
    {"TForm", "Font.Name", ValueKind::String, nullptr, nullptr},
    {"TForm", "Font.Height", ValueKind::Integer, nullptr, nullptr},
    {"TForm", "Font.Color", ValueKind::Colour, nullptr, nullptr},
    {"TForm", "Font.Charset", ValueKind::Identifier,
     [](const LayoutValue& v) { return v.AsIdent() == "DEFAULT_CHARSET"; },
     "only the default character set is supported"},
    {"TForm", "Font.Style", ValueKind::Set,
     [](const LayoutValue& v) { return v.AsSet().empty(); },
     "only the plain font style is supported"},
};

}  // namespace

TColor ColorValue(const LayoutValue& value)
{
    if (value.GetKind() == LayoutValue::Kind::Integer)
        return value.AsInt();
    return EnumValue<TColor>(value.AsIdent(),
                             {{"clBlack", clBlack},
                              {"clWhite", clWhite},
                              {"clCream", clCream},
                              {"clBtnFace", clBtnFace},
                              {"clWindowText", clWindowText}},
                             "colour");
}

void SetProperty(TComponent& component, std::string_view name, const LayoutValue& value)
{
    for (const PropertyTable* table = &component.Published(); table != nullptr;
         table = table->Base) {
        for (const PropertyDef& property : table->Properties) {
            if (property.Name != name)
                continue;
            CheckKind(property.Kind, value);
            property.Set(component, value);
            return;
        }
        for (const NoEffectSetting& setting : kNoEffect) {
            if (setting.ClassName != table->ClassName || setting.Name != name)
                continue;
            CheckKind(setting.Kind, value);
            // A colour that names nothing is refused even where it is unused.
            if (setting.Kind == ValueKind::Colour)
                ColorValue(value);
            if (setting.Harmless != nullptr && !setting.Harmless(value))
                throw std::invalid_argument(setting.Refusal);
            return;
        }
    }
    throw std::invalid_argument("unknown property '" + std::string(name) + "'");
}

TComponent::EventSlot FindEvent(TComponent& component, std::string_view name)
{
    for (const PropertyTable* table = &component.Published(); table != nullptr;
         table = table->Base) {
        for (const EventDef& event : table->Events) {
            if (event.Name == name)
                return event.Slot(component);
        }
    }
    return {};
}

}  // namespace ui
