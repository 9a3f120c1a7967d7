// The one way the harness waits: a bounded poll until a condition holds.
#pragma once

#include <chrono>
#include <thread>

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Looks at `done` at once and then every `interval` until it holds or
// `timeout` has passed; returns whether it held. A `done` that blocks on its
// own (a poll on a descriptor) takes an interval of zero.
template <typename Condition>
bool WaitUntil(Clock::duration timeout, Clock::duration interval, Condition&& done)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (done())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
}

}  // namespace e2e
