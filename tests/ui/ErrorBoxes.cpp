// What every backend's test platform does with an error box it closes.
#include <utility>

#include "tests/ui/TestPlatform.h"

namespace {
std::vector<std::string> Messages;
std::function<void(const std::string&)> Observer;
}  // namespace

void testplatform::detail::ErrorBoxSeen(const std::string& message)
{
    if (Observer)
        Observer(message);
    Messages.push_back(message);
}

std::vector<std::string> testplatform::TakeErrorBoxMessages()
{
    std::vector<std::string> taken;
    taken.swap(Messages);
    return taken;
}

void testplatform::SetErrorBoxObserver(std::function<void(const std::string&)> observer)
{
    Observer = std::move(observer);
}
