// The settings lock between instances of one process and between processes.
#include "FileLock.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velvra
{
namespace
{

constexpr int shortTimeoutMs = 100;

TEST (FileLock, ExcludesAnotherInstanceInTheSameProcess)
{
    test::TemporaryFolder temp;
    const auto lockFile = temp / ".config.xml.lock";

    std::promise<void> held, release;
    std::thread holder ([&]
    {
        FileLock lock (lockFile, shortTimeoutMs);
        EXPECT_TRUE (lock.isLocked());
        held.set_value();
        release.get_future().wait();
    });

    held.get_future().wait();
    EXPECT_FALSE (FileLock (lockFile, shortTimeoutMs).isLocked());

    release.set_value();
    holder.join();
    EXPECT_TRUE (FileLock (lockFile, shortTimeoutMs).isLocked());
}

TEST (FileLock, ExcludesAnotherProcess)
{
    test::TemporaryFolder temp;
    const auto lockFile = temp / ".config.xml.lock";
    int ready[2], release[2];
    ASSERT_EQ (::pipe (ready), 0);
    ASSERT_EQ (::pipe (release), 0);

    const auto child = ::fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        const auto fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT, 0666);
        char byte = ::flock (fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void) ::write (ready[1], &byte, 1);
        (void) ::read (release[0], &byte, 1);
        ::_exit (0);
    }

    char byte = 0;
    ASSERT_EQ (::read (ready[0], &byte, 1), 1);
    ASSERT_EQ (byte, 'y');
    EXPECT_FALSE (FileLock (lockFile, shortTimeoutMs).isLocked());

    (void) ::write (release[1], &byte, 1);
    ::waitpid (child, nullptr, 0);
    EXPECT_TRUE (FileLock (lockFile, shortTimeoutMs).isLocked());

    for (auto fd : { ready[0], ready[1], release[0], release[1] })
        ::close (fd);
}

TEST (FileLock, ALockFileThatCannotBeOpenedIsNotALock)
{
    test::TemporaryFolder temp;
    EXPECT_FALSE (FileLock (temp / "missing/.config.xml.lock", shortTimeoutMs).isLocked());
}

} // namespace
} // namespace velvra
