// Runs the current test again, alone, in a child process: for tests whose fault would hang the
// test process (a FIFO that blocks open() for ever) or exhaust it (a device read without end).
// The parent waits for the child's exit, with a generous deadline only as a hang guard.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace velvra::test
{

inline constexpr const char* childProcessVariable = "VELVRA_TEST_CHILD_PROCESS";

/** True in the child that passesInChildProcess() started. */
inline bool inChildProcess()
{
    return std::getenv (childProcessVariable) != nullptr;
}

/** In the parent: runs the current test in a child process and reports whether it passed. The
    child's memory is capped (by the sanitizer's own limits, otherwise its address space), so a
    fault that reads without end ends the child instead of the machine's memory. */
inline ::testing::AssertionResult passesInChildProcess (std::chrono::seconds hangGuard = std::chrono::seconds (120))
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto filter = std::string ("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    const std::string executable ("/proc/self/exe");
    std::vector<char*> arguments { const_cast<char*> (executable.c_str()), const_cast<char*> (filter.c_str()), nullptr };

    std::vector<std::string> variables { std::string (childProcessVariable) + "=1" };

    for (const auto* sanitizer : { "ASAN_OPTIONS", "TSAN_OPTIONS" })
    {
        const auto* previous = std::getenv (sanitizer);
        variables.push_back (std::string (sanitizer) + "=" + (previous != nullptr ? std::string (previous) + ":" : std::string())
                             + "hard_rss_limit_mb=2048:max_allocation_size_mb=1024");
    }

    for (auto** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string text (*variable);
        if (text.rfind ("ASAN_OPTIONS=", 0) != 0 && text.rfind ("TSAN_OPTIONS=", 0) != 0)
            variables.push_back (text);
    }

    std::vector<char*> environment;
    for (auto& variable : variables)
        environment.push_back (variable.data());
    environment.push_back (nullptr);

   #if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
    constexpr bool capAddressSpace = false; // sanitizers reserve far more address space than they use
   #else
    constexpr bool capAddressSpace = true;
   #endif
    const rlimit addressSpace { (rlim_t) 3 << 30, (rlim_t) 3 << 30 };

    const auto child = ::fork();

    if (child == 0)
    {
        if (capAddressSpace)
            ::setrlimit (RLIMIT_AS, &addressSpace);

        ::execve (executable.c_str(), arguments.data(), environment.data());
        ::_exit (127);
    }

    if (child < 0)
        return ::testing::AssertionFailure() << "no child process";

    const auto deadline = std::chrono::steady_clock::now() + hangGuard;
    int status = 0;

    while (::waitpid (child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, &status, 0);
            return ::testing::AssertionFailure() << "the child still ran after " << hangGuard.count() << " s";
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    if (WIFEXITED (status) && WEXITSTATUS (status) == 0)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "the child " << (WIFSIGNALED (status) ? "was killed by signal " : "exited with ")
                                         << (WIFSIGNALED (status) ? WTERMSIG (status) : WEXITSTATUS (status));
}

} // namespace velvra::test

/** First in a test body: the test process runs the rest of the body in a child and reports. */
#define VELVRA_RUN_TEST_IN_CHILD_PROCESS()                                 \
    if (! ::velvra::test::inChildProcess())                                \
    {                                                                       \
        EXPECT_TRUE (::velvra::test::passesInChildProcess());               \
        return;                                                             \
    }
