// A lock file held with flock(), ordered inside the process by a mutex per path.
#include "FileLock.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velvra
{

using Clock = std::chrono::steady_clock;

// A flag under a mutex rather than a timed mutex: it is released by whichever FileLock holds it,
// and its timed wait is one that thread sanitizers understand.
struct FileLock::InProcessLock
{
    bool acquireBefore (Clock::time_point deadline)
    {
        std::unique_lock<std::mutex> guard (mutex);

        if (! released.wait_until (guard, deadline, [this] { return ! held; }))
            return false;

        held = true;
        return true;
    }

    void release()
    {
        {
            const std::lock_guard<std::mutex> guard (mutex);
            held = false;
        }

        released.notify_one();
    }

    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
};

namespace
{
    // flock() alone would also order instances in one process (each open() is its own lock
    // owner), but on network file systems it falls back to per-process locks; the mutex keeps
    // instances in one host apart there too. Entries are few (one per settings file) and kept.
    std::shared_ptr<FileLock::InProcessLock> getInProcessLock (const juce::String& path)
    {
        static std::mutex registryLock;
        static std::map<juce::String, std::shared_ptr<FileLock::InProcessLock>> registry;

        const std::lock_guard<std::mutex> guard (registryLock);
        auto& entry = registry[path];

        if (entry == nullptr)
            entry = std::make_shared<FileLock::InProcessLock>();

        return entry;
    }

    // flock() needs no write access, so a lock file that another user created still serves.
    int openLockFile (const juce::String& path)
    {
        const auto fd = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        return fd >= 0 ? fd : ::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC);
    }

    bool lockBefore (int fd, Clock::time_point deadline)
    {
        // flock() has no timeout of its own; the contention it waits on is a few milliseconds
        // of file I/O in another instance, so polling costs little.
        constexpr auto pollInterval = std::chrono::milliseconds (2);

        for (;;)
        {
            if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
                return true;

            if (errno != EWOULDBLOCK && errno != EINTR)
                return false;

            if (Clock::now() >= deadline)
                return false;

            std::this_thread::sleep_for (pollInterval);
        }
    }
}

FileLock::FileLock (const juce::File& lockFile, int timeoutMilliseconds)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMilliseconds);
    const auto path = lockFile.getFullPathName();
    auto mutex = getInProcessLock (path);

    if (! mutex->acquireBefore (deadline))
        return;

    const auto opened = openLockFile (path);

    if (opened >= 0 && lockBefore (opened, deadline))
    {
        fd = opened;
        inProcessLock = std::move (mutex);
        return;
    }

    if (opened >= 0)
        ::close (opened);

    mutex->release();
}

FileLock::~FileLock()
{
    if (! isLocked())
        return;

    ::flock (fd, LOCK_UN);
    ::close (fd);
    inProcessLock->release();
}

} // namespace velvra
