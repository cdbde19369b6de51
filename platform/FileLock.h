// The lock that guards a shared file against other plug-in instances, in this process and in
// others. JUCE's InterProcessLock cannot serve here: on Linux it is a process-wide fcntl lock,
// so two instances in one host do not exclude each other, and it reports success when its lock
// file cannot be opened.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace velvra
{

/** Holds the lock named by a lock file for its lifetime, or fails to take it in time.
    Instances in this process are ordered by a mutex per lock file, other processes by flock()
    on the lock file; the file itself is created when missing and never removed. */
class FileLock
{
public:
    // [any thread]
    FileLock (const juce::File& lockFile, int timeoutMilliseconds);
    ~FileLock();

    /** False when the lock was not taken within the timeout, or the lock file could not be
        opened. */
    bool isLocked() const noexcept { return fd >= 0; }

    FileLock (const FileLock&) = delete;
    FileLock& operator= (const FileLock&) = delete;

    struct InProcessLock;

private:
    std::shared_ptr<InProcessLock> inProcessLock;
    int fd = -1;
};

} // namespace velvra
