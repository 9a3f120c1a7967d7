// The error funnel of every entry point from the window system: a handler's
// exception never reaches the toolkit. Where the message goes is the
// application's choice (its error box), made once at start-up.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ui {

using ErrorSink = std::function<void(const std::string& message)>;

// Installs where Guard reports; returns the sink it replaces.
ErrorSink SetErrorSink(ErrorSink sink);

// Runs `action`; the message of the exception it threw, or nothing when it
// completed. The one place an exception becomes the words a user is shown.
std::optional<std::string> ErrorOf(const std::function<void()>& action);

// Runs `action`, reporting any exception it throws to the sink. Returns
// whether it completed.
bool Guard(const std::function<void()>& action);

}  // namespace ui
