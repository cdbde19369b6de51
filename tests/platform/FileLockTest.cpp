// The settings lock between instances of one process and between processes.
#include "FileLock.h"
#include "LockHolder.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace velvra
{
namespace
{

constexpr int shortTimeoutMs = 100;

TEST (FileLock, ExcludesAnotherInstanceInTheSameProcess)
{
    test::TemporaryFolder temp;
    const auto lockFile = temp / ".config.xml.lock";

    // held tells the main thread that the holder has made its attempt; release keeps the holder's
    // lock alive until the main thread has tried its own.
    std::promise<void> held, release;
    std::thread holder ([&]
    {
        FileLock lock (lockFile, shortTimeoutMs);
        EXPECT_TRUE (lock.isLocked());
        held.set_value();
        release.get_future().wait();
    });

    held.get_future().wait();
    // This temporary ends with the statement, so it cannot affect the later attempt.
    EXPECT_FALSE (FileLock (lockFile, shortTimeoutMs).isLocked());

    release.set_value();
    // Joining ensures the holder's lock is destroyed before the last attempt.
    holder.join();
    EXPECT_TRUE (FileLock (lockFile, shortTimeoutMs).isLocked());
}

TEST (FileLock, ExcludesAnotherProcess)
{
    test::TemporaryFolder temp;
    const auto lockFile = temp / ".config.xml.lock";
    {
        test::LockHolder holder (lockFile);
        // Without a lock really held by the other process, the refusal below would prove nothing.
        ASSERT_TRUE (holder.holding);
        EXPECT_FALSE (FileLock (lockFile, shortTimeoutMs).isLocked());
    }
    EXPECT_TRUE (FileLock (lockFile, shortTimeoutMs).isLocked());
}

TEST (FileLock, ALockFileThatCannotBeOpenedIsNotALock)
{
    test::TemporaryFolder temp;
    // The parent folder does not exist, so the lock file cannot be created either.
    EXPECT_FALSE (FileLock (temp / "missing/.config.xml.lock", shortTimeoutMs).isLocked());
}

} // namespace
} // namespace velvra
