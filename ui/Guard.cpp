#include "ui/Guard.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace ui {

namespace {

// Made on first use: the application installs its sink while static objects
// are still being constructed.
ErrorSink& Sink()
{
    static ErrorSink sink;
    return sink;
}

void Report(const std::string& message)
{
    if (Sink())
        Sink()(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

ErrorSink SetErrorSink(ErrorSink sink)
{
    return std::exchange(Sink(), std::move(sink));
}

std::optional<std::string> ErrorOf(const std::function<void()>& action)
{
    try {
        action();
        return std::nullopt;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

bool Guard(const std::function<void()>& action)
{
    const std::optional<std::string> error = ErrorOf(action);
    if (error)
        Report(*error);
    return !error;
}

}  // namespace ui
