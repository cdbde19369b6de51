// Holds a file lock in a child process until released: another process contending for the
// settings lock, for the lock and settings tests.
#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velvra::test
{

class LockHolder
{
public:
    explicit LockHolder (const juce::File& lockFile)
    {
        if (::pipe (ready) != 0 || ::pipe (release) != 0)
            return;

        child = ::fork();

        if (child == 0)
        {
            const auto fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT, 0666);
            char byte = ::flock (fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void) ::write (ready[1], &byte, 1);
            (void) ::read (release[0], &byte, 1);
            ::_exit (0);
        }

        char byte = 0;
        holding = child > 0 && ::read (ready[0], &byte, 1) == 1 && byte == 'y';
    }

    ~LockHolder()
    {
        if (child > 0)
        {
            (void) ::write (release[1], "x", 1);
            ::waitpid (child, nullptr, 0);
        }

        for (auto fd : { ready[0], ready[1], release[0], release[1] })
            ::close (fd);
    }

    bool holding = false;

private:
    int ready[2] {}, release[2] {};
    pid_t child = -1;
};

} // namespace velvra::test
