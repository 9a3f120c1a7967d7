/*
 * Keeps owned components in the order they were made and frees them from the back.
 */
#include "ui/Component.h"

#include "ui/Properties.h"

TComponent::TComponent(TComponent* owner) : Owner_(owner) {}

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::Adopt(std::unique_ptr<TComponent> component)
{
    Owned_.push_back(std::move(component));
}

// Leaves the list empty, so a subclass may call it early and the destructor's own call then does
// nothing.
void TComponent::DestroyComponents()
{
    while (!Owned_.empty())
        Owned_.pop_back();
}

const ui::PropertyTable& TComponent::Properties()
{
    static const ui::PropertyTable table{"TComponent", nullptr, nullptr, {}, {}};
    return table;
}
