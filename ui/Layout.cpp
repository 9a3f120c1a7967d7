#include "ui/Layout.h"

#include <algorithm>

#include "ui/Forms.h"

namespace ui {

namespace {

const char* KindName(LayoutValue::Kind kind)
{
    switch (kind) {
    case LayoutValue::Kind::Integer: return "an integer";
    case LayoutValue::Kind::Boolean: return "a boolean";
    case LayoutValue::Kind::String: return "a string";
    case LayoutValue::Kind::Identifier: return "an identifier";
    case LayoutValue::Kind::Set: return "a set";
    }
    return "a value";
}

void Expect(LayoutValue::Kind actual, LayoutValue::Kind wanted)
{
    if (actual != wanted)
        throw std::invalid_argument(std::string("expected ") + KindName(wanted) + ", got " +
                                    KindName(actual));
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
        if (FindEvent(component, event.Event).Empty())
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

int LayoutValue::AsInt() const
{
    Expect(Kind_, Kind::Integer);
    return static_cast<int>(Int_);
}

bool LayoutValue::AsBool() const
{
    Expect(Kind_, Kind::Boolean);
    return Int_ != 0;
}

const std::string& LayoutValue::AsString() const
{
    Expect(Kind_, Kind::String);
    return Text_;
}

const std::string& LayoutValue::AsIdent() const
{
    Expect(Kind_, Kind::Identifier);
    return Text_;
}

const std::vector<std::string>& LayoutValue::AsSet() const
{
    Expect(Kind_, Kind::Set);
    return Set_;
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
