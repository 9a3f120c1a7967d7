// The root of the layer's classes: TComponent, which owns the components
// made for it and frees them with itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ruler/Types.h"
#include "ui/Events.h"

namespace ui {
struct PropertyTable;
}

class TObject {
public:
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    TComponent* Owner() const { return Owner_; }

    // What a stored layout may set and bind on a class (ui/Properties.h):
    // each class has its own table, which leads on to its base class's, and
    // overrides Published to return it.
    static const ui::PropertyTable& Properties();
    virtual const ui::PropertyTable& Published() const { return Properties(); }

    // Creates a component of class T owned by `owner`, which frees it.
    template <class T> static T* Create(TComponent* owner)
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
