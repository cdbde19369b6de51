// The plug-in's few persistent options in "config.xml", shared by every instance on the machine.
#pragma once

#include "SpecialFolders.h"

#include <juce_data_structures/juce_data_structures.h>

namespace velvra
{

/** Finds, locks, reads and writes the settings file. Each instance loads the file once when it is
    constructed; every change is saved as read-merge-write under the lock, so instances keep each
    other's options: only the keys this store changed since its last save replace the file's.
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

    /** Puts a value back in memory without saving it and without marking it changed; for a
        caller that tells the user a change was not stored. */
    // [message thread]
    void restoreProperty (const juce::String& name, const juce::var& value);

    /** When the constructor could not load the file (the lock was not free in time), tries
        again. Called before a default is written back, so a store that never read the file does
        not replace an option it never saw. */
    // [message thread]
    void loadIfNotLoaded();
    bool isLoaded() const noexcept { return loaded; }

    const juce::File& getConfigFile() const noexcept { return configFile; }

    /** common application data / maker / product: the preferred settings file, the marker file
        and the factory presets live here. */
    juce::File getSharedSettingsFolder() const;

    /** user documents / maker / product: the fallback settings file and the user presets. */
    juce::File getUserSettingsFolder() const;

    ConfigStore (const ConfigStore&) = delete;
    ConfigStore& operator= (const ConfigStore&) = delete;

private:
    juce::File locateConfigFile();
    juce::File makeTemporaryConfigFile() const;
    juce::File getLockFile() const;
    bool load();
    bool save();
    juce::ValueTree readFile() const;
    juce::ValueTree withOwnChanges (juce::ValueTree base) const;

    FolderRoots roots;
    int lockTimeoutMs;
    bool inTemporaryFolder = false;
    juce::File configFile;
    juce::ValueTree tree;
    juce::StringArray changedKeys;
    bool loaded = false;
};

} // namespace velvra
