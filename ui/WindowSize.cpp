#include "ui/WindowSize.h"

namespace ui {

std::optional<ClientSize> WindowSize::Ask()
{
    if (Maximized_)
        return std::nullopt;
    Window_ = Designed_;
    return Designed_;
}

bool WindowSize::SetMaximized(bool maximized)
{
    if (maximized == Maximized_)
        return false;
    Maximized_ = maximized;
    return !maximized;
}

std::optional<ClientSize> WindowSize::PutBack()
{
    if (Maximized_ || Designed_.Width <= 0 || Designed_.Height <= 0 || Window_ == Designed_)
        return std::nullopt;
    Window_ = Designed_;
    return Designed_;
}

}  // namespace ui
