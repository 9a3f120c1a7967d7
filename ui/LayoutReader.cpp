#include "ui/LayoutReader.h"

#include <algorithm>
#include <stdexcept>

#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Panel.h"
#include "ui/Properties.h"
#include "ui/ScrollBar.h"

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

// The classes a layout may name for a component.
const PropertyTable* const kComponentClasses[] = {
    &TPanel::Properties(),
    &TImage::Properties(),
    &TScrollBar::Properties(),
};

const PropertyTable* FindClass(std::string_view name)
{
    for (const PropertyTable* table : kComponentClasses) {
        if (table->ClassName == name)
            return table;
    }
    return nullptr;
}

void ApplySettings(TComponent& component, const LayoutNode& node, const FormBinder& binder)
{
    for (const auto& property : node.Properties) {
        try {
            SetProperty(component, property.Name, property.Value);
        } catch (const LayoutError&) {
            throw;
        } catch (const std::exception& e) {
            throw LayoutError(node.Name + "." + property.Name + ": " + e.what());
        }
    }
    for (const auto& event : node.Events) {
        if (!FindEvent(component, event.Event))
            throw LayoutError(node.Name + " has no event '" + event.Event + "'");
        if (!binder.BindHandler(event.Handler, component, event.Event))
            throw LayoutError(node.Name + "." + event.Event + ": the form has no handler '" +
                              event.Handler + "'");
    }
}

void ApplyChildren(TForm& form, TControl& parent, const LayoutNode& node,
                   const FormBinder& binder, std::vector<std::string>& bound)
{
    for (const auto& child : node.Children) {
        const PropertyTable* cls = FindClass(child.ClassName);
        if (cls == nullptr || cls->Create == nullptr)
            throw LayoutError(child.Name + ": unknown class '" + child.ClassName + "'");
        TControl* control = cls->Create(&form);
        control->Name = child.Name;
        control->SetParent(&parent);
        if (binder.BindField(child.Name, control))
            bound.push_back(child.Name);
        ApplySettings(*control, child, binder);
        control->BoundsFromLayout();
        ApplyChildren(form, *control, child, binder, bound);
    }
}

}  // namespace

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

std::optional<EventSlot> FindEvent(TComponent& component, std::string_view name)
{
    for (const PropertyTable* table = &component.Published(); table != nullptr;
         table = table->Base) {
        for (const EventDef& event : table->Events) {
            if (event.Name == name)
                return event.Slot(component);
        }
    }
    return std::nullopt;
}

void ApplyLayout(TForm& form, const LayoutNode& layout, const FormBinder& binder)
{
    form.Name = layout.Name;
    ApplySettings(form, layout, binder);
    form.BoundsFromLayout();
    std::vector<std::string> bound;
    ApplyChildren(form, form, layout, binder, bound);
    for (const auto& field : binder.FieldNames()) {
        if (std::find(bound.begin(), bound.end(), field) == bound.end())
            throw LayoutError("the layout has no component for field '" + field + "'");
    }
}

}  // namespace ui
