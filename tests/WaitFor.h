// Waiting on another thread, a timer or a child process. A test waits for the event itself (a
// count reached, a file written); the deadline only turns a hang into a failure, and lies far
// beyond what any loaded or sanitized machine needs.
#pragma once

#include <chrono>

namespace velvra::test
{

inline constexpr std::chrono::minutes hangGuard { 2 };

/** Runs step() until done() holds. False when the hang guard ran out first. */
template <typename Done, typename Step>
bool waitFor (Done&& done, Step&& step)
{
    const auto deadline = std::chrono::steady_clock::now() + hangGuard;

    while (! done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        step();
    }

    return true;
}

} // namespace velvra::test
