// The binding between a form class and its stored layout: which component
// goes into which field, and which method handles which event. A form class
// writes a FormClass<T> beside its handlers (app/Unit1.cpp), naming its
// layout (app/Unit1Layout.h), and TApplication::CreateForm loads it through
// LoadForm.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ui/Component.h"
#include "ui/Form.h"
#include "ui/Layout.h"
#include "ui/LayoutReader.h"

namespace ui {

template <class T> struct FieldBinding {
    std::string Name;
    std::function<bool(T&, TComponent*)> Assign;  // false: wrong class

    template <class C>
    FieldBinding(std::string name, C* T::*field)
        : Name(std::move(name)), Assign([field](T& form, TComponent* component) {
              auto* typed = dynamic_cast<C*>(component);
              form.*field = typed;
              return typed != nullptr;
          })
    {
    }
};

template <class T> struct HandlerBinding {
    std::string Name;
    // Binds the method to the event slot; false when the signatures differ.
    std::function<bool(T&, TComponent&, std::string_view)> Bind;

    template <class... A>
    HandlerBinding(std::string name, void (T::*method)(A...))
        : Name(std::move(name)),
          Bind([method](T& form, TComponent& target, std::string_view event) {
              using Fn = std::function<void(A...)>;
              Fn call = [&form, method](A... args) { (form.*method)(std::forward<A>(args)...); };
              const std::optional<EventSlot> slot = FindEvent(target, event);
              Fn* const* member = slot ? std::get_if<Fn*>(&*slot) : nullptr;
              if (member == nullptr)
                  return false;
              **member = std::move(call);
              return true;
          })
    {
    }
};

template <class T> struct FormClass {
    std::string ClassName;
    const LayoutNode* Layout;
    std::vector<FieldBinding<T>> Fields;
    std::vector<HandlerBinding<T>> Handlers;
};

// Each form class defines this for itself, next to its stored layout.
template <class T> const FormClass<T>& FormClassOf();

template <class T> class TypedFormBinder final : public FormBinder {
public:
    TypedFormBinder(T& form, const FormClass<T>& cls) : Form_(form), Class_(cls) {}

    bool BindField(std::string_view name, TComponent* component) const override
    {
        for (const auto& field : Class_.Fields) {
            if (field.Name != name)
                continue;
            if (!field.Assign(Form_, component))
                throw LayoutError("component '" + std::string(name) +
                                  "' is not of the class its field declares");
            return true;
        }
        return false;
    }

    bool BindHandler(std::string_view method, TComponent& target,
                     std::string_view event) const override
    {
        for (const auto& handler : Class_.Handlers) {
            if (handler.Name != method)
                continue;
            if (!handler.Bind(Form_, target, event))
                throw LayoutError("handler '" + std::string(method) + "' does not fit event '" +
                                  std::string(event) + "' of '" + target.Name + "'");
            return true;
        }
        return false;
    }

    std::vector<std::string> FieldNames() const override
    {
        std::vector<std::string> names;
        for (const auto& field : Class_.Fields)
            names.push_back(field.Name);
        return names;
    }

private:
    T& Form_;
    const FormClass<T>& Class_;
};

// Applies the stored layout of `cls` to `form`; throws LayoutError when the
// class has none or it cannot be applied.
template <class T> void LoadForm(T& form, const FormClass<T>& cls)
{
    if (cls.Layout == nullptr || cls.Layout->ClassName != cls.ClassName)
        throw LayoutError("no stored layout for class '" + cls.ClassName + "'");
    ApplyLayout(form, *cls.Layout, TypedFormBinder<T>(form, cls));
}

}  // namespace ui
