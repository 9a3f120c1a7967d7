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

void ApplyChildren(TForm& form, TControl& parent, const LayoutNode& node, const FormBinder& binder,
                   std::vector<std::string>& bound)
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
