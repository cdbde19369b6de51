// Starting the desktop's opener detached, through a double fork so that the host never gains a
// child to reap and is never blocked while the opener or the application it starts runs.
#include "DocumentOpener.h"

#include <cerrno>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace velvra
{

juce::String DocumentOpener::findExecutable (const juce::String& program)
{
    if (program.containsChar ('/'))
        return ::access (program.toRawUTF8(), X_OK) == 0 ? program : juce::String();

    const auto* searchPath = std::getenv ("PATH");
    auto folders = juce::StringArray::fromTokens (searchPath != nullptr ? searchPath : "/usr/bin:/bin", ":", "");

    for (const auto& folder : folders)
    {
        const auto candidate = (folder.isEmpty() ? juce::String (".") : folder) + "/" + program;

        if (::access (candidate.toRawUTF8(), X_OK) == 0)
            return candidate;
    }

    return {};
}

bool DocumentOpener::open (const juce::String& target, const juce::String& opener)
{
    if (target.isEmpty() || target.startsWithChar ('-'))
        return false;

    const auto executable = findExecutable (opener);

    if (executable.isEmpty())
        return false;

    // Everything the children need is prepared here: after fork() in a multi-threaded host
    // only async-signal-safe calls are allowed.
    const std::string path = executable.toStdString();
    const std::string argument = target.toStdString();
    char* const argv[] = { const_cast<char*> (path.c_str()), const_cast<char*> (argument.c_str()), nullptr };

    const auto child = ::fork();

    if (child < 0)
        return false;

    if (child == 0)
    {
        ::setsid();
        const auto grandchild = ::fork();

        if (grandchild == 0)
        {
            ::execv (path.c_str(), argv);
            ::_exit (127);
        }

        ::_exit (grandchild < 0 ? 1 : 0);
    }

    int status = 0;

    while (::waitpid (child, &status, 0) < 0)
    {
        // A host that ignores SIGCHLD, or reaps every child itself, leaves nothing to wait for;
        // the opener has been started all the same.
        if (errno == ECHILD)
            return true;
        if (errno != EINTR)
            return false;
    }

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

} // namespace velvra
