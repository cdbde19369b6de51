// The plug-in's few persistent options in "config.xml", shared by every instance on the machine.
#pragma once

#include "SpecialFolders.h"

#include <juce_data_structures/juce_data_structures.h>

#include <chrono>
#include <optional>

namespace velvra
{

class FileLock;

/** Finds, locks, reads and writes the settings file. Each instance loads the file once when it is
    constructed (or, when the lock was not free then, at its next save or a later read); every
    change is saved as read-merge-write under the lock, so instances keep each other's options:
    only the keys this store set since its last save replace the file's.
    One store is used by one thread at a time (the processor's constructor, then the message
    thread). */
class ConfigStore
{
public:
    static constexpr int defaultLockTimeoutMs = 5000;

    // [message thread]
    explicit ConfigStore (const FolderRoots& roots = SpecialFolders::getRoots(),
                          int lockTimeoutMs = defaultLockTimeoutMs);
    ~ConfigStore();

    /** The stored value, or a void var when the store has none. After a load every value is
        the file's text. */
    // [message thread]
    juce::var getProperty (const juce::String& name) const;

    /** Stores the value and saves the file, unless the store already holds an equal value of
        the same type. Returns false when the file could not be saved; the value is kept in
        memory then and written by the next successful save. */
    // [message thread]
    bool setProperty (const juce::String& name, const juce::var& value);

    /** The stored value; when the store has none, the default, which is written back where the
        file lacks the key. A default written back is never a change of this store's own: it
        does not replace a value that another instance stored in the meantime, and a write-back
        that fails is not tried again at the next save. While the lock is out of reach (see
        getLockTimeouts) the default is only returned. */
    // [message thread]
    juce::var getPropertyOrDefault (const juce::String& name, const juce::var& defaultValue);

    /** Puts a value back in memory without saving it and without marking it changed; for a
        caller that tells the user a change was not stored. */
    // [message thread]
    void restoreProperty (const juce::String& name, const juce::var& value);

    /** How often the lock was not entered in time. After each such wait the store does not wait
        again for a read until one more timeout has passed; a save always tries. */
    int getLockTimeouts() const noexcept { return lockTimeouts; }

    const juce::File& getConfigFile() const noexcept { return configFile; }

    /** common application data / maker / product: the preferred settings file, the marker file
        and the factory presets live here. */
    juce::File getSharedSettingsFolder() const;

    /** user documents / maker / product: the fallback settings file and the user presets. */
    juce::File getUserSettingsFolder() const;

    ConfigStore (const ConfigStore&) = delete;
    ConfigStore& operator= (const ConfigStore&) = delete;

private:
    using Clock = std::chrono::steady_clock;

    juce::File locateConfigFile();
    juce::File makeTemporaryConfigFile() const;
    juce::File getLockFile() const;
    bool entered (const FileLock& lock);
    bool isLockWorthTrying() const;
    bool load();
    bool save();
    void writeDefaultBack (const juce::String& name, const juce::var& value);
    /** The file's tree; an invalid tree when the file is missing or empty, nothing when it
        holds what the reader refuses or is not a regular file. */
    std::optional<juce::ValueTree> readFile() const;
    juce::ValueTree withOwnChanges (juce::ValueTree base) const;

    FolderRoots roots;
    int lockTimeoutMs;
    bool inTemporaryFolder = false;
    juce::File configFile;
    juce::ValueTree tree;
    juce::StringArray changedKeys;  // set deliberately: they replace the file's values
    juce::StringArray defaultKeys;  // being written back: they only fill keys the file lacks
    bool loaded = false;
    int lockTimeouts = 0;
    Clock::time_point nextReadAttempt {};
};

} // namespace velvra
