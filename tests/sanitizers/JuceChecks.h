// Included ahead of every C++ file of a build with JUCE's checks on (VELVRA_JUCE_CHECKS), plug-ins
// and test executables alike. JUCE only logs a failed jassert, and its leak detector only asserts
// while statics are destroyed; here either stops the process where it happens, with the stack, so
// the test that caused it fails, whichever binary (test, host or plug-in) it happens in. The
// assertions listed in VELVRA_JUCE_ASSERTION_SUPPRESSIONS (file:line, JUCE's own faults) pass.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #include <sanitizer/common_interface_defs.h>
#endif

namespace velvra_juce_checks
{

/** Whether a line of the suppressions file names this assertion, as "juce_File.cpp:123". */
inline bool isSuppressed (const char* file, int line) noexcept
{
   #ifdef VELVRA_JUCE_ASSERTION_SUPPRESSIONS
    auto* list = std::fopen (VELVRA_JUCE_ASSERTION_SUPPRESSIONS, "r");
    if (list == nullptr)
        return false;

    const auto* slash = std::strrchr (file, '/');
    const auto* name = slash != nullptr ? slash + 1 : file;
    char entry[256];
    bool found = false;

    while (! found && std::fgets (entry, sizeof (entry), list) != nullptr)
    {
        auto* colon = std::strrchr (entry, ':');
        if (entry[0] == '#' || colon == nullptr)
            continue;

        *colon = '\0';
        found = std::strcmp (entry, name) == 0 && std::atoi (colon + 1) == line;
    }

    std::fclose (list);
    return found;
   #else
    (void) file;
    (void) line;
    return false;
   #endif
}

inline void assertionFailed (const char* file, int line) noexcept
{
    if (isSuppressed (file, line))
        return;

    std::fprintf (stderr, "JUCE assertion failed at %s:%d\n", file, line);
   #if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    __sanitizer_print_stack_trace();
   #endif
    std::abort();
}

} // namespace velvra_juce_checks

// JUCE takes this as the first step of every failed jassert (juce_PlatformDefs.h).
#define JUCE_LOG_CURRENT_ASSERTION ::velvra_juce_checks::assertionFailed (__FILE__, __LINE__);
