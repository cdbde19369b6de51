// Locating the settings file along its fallback chain, and reading and writing it under the
// cross-instance lock.
#include "ConfigStore.h"

#include "FileAccess.h"
#include "FileLock.h"
#include "XmlReader.h"

namespace velvra
{

namespace
{
    const juce::String makerName ("tarnwick");
    const juce::String productName ("velvra");
    const juce::Identifier configType ("CONFIG");
    const juce::String configFileName ("config.xml");

    // A file that is missing and cannot be created can never hold the options either.
    bool isUsable (const juce::File& candidate)
    {
        if (! candidate.existsAsFile())
            candidate.create();

        return candidate.existsAsFile() && ! FileAccess::isWriteProtected (candidate);
    }

    // A value tree holds no text, and JUCE's conversion asserts on any: text in the file (the
    // store never writes any) is left out of the store's view, and so out of what it writes back.
    void removeText (juce::XmlElement& xml)
    {
        xml.deleteAllTextElements();

        for (auto* child : xml.getChildIterator())
            removeText (*child);
    }
}

ConfigStore::ConfigStore (const FolderRoots& rootsToUse, int lockTimeout)
    : roots (rootsToUse),
      lockTimeoutMs (lockTimeout),
      configFile (locateConfigFile()),
      tree (configType)
{
    loaded = load();
}

ConfigStore::~ConfigStore()
{
    // A file in the temporary folder is this instance's alone: no later instance finds it.
    if (inTemporaryFolder)
    {
        configFile.deleteFile();
        getLockFile().deleteFile();
    }
}

juce::File ConfigStore::getSharedSettingsFolder() const
{
    return roots.commonApplicationData.getChildFile (makerName).getChildFile (productName);
}

juce::File ConfigStore::getUserSettingsFolder() const
{
    return roots.userDocuments.getChildFile (makerName).getChildFile (productName);
}

juce::File ConfigStore::locateConfigFile()
{
    for (const auto& folder : { getSharedSettingsFolder(), getUserSettingsFolder() })
    {
        const auto candidate = folder.getChildFile (configFileName);

        if (isUsable (candidate))
            return candidate;
    }

    inTemporaryFolder = true;
    return makeTemporaryConfigFile();
}

juce::File ConfigStore::makeTemporaryConfigFile() const
{
    auto& random = juce::Random::getSystemRandom();
    juce::File file;

    do
        file = roots.temporary.getChildFile ("temp_" + juce::String::toHexString (random.nextInt64()));
    while (file.exists());

    return file;
}

juce::File ConfigStore::getLockFile() const
{
    return configFile.getSiblingFile ("." + configFile.getFileName() + ".lock");
}

juce::var ConfigStore::getProperty (const juce::String& name) const
{
    return tree.getProperty (name);
}

bool ConfigStore::setProperty (const juce::String& name, const juce::var& value)
{
    // No load first: save() re-reads the file under the lock and applies only this store's changes.
    const auto old = getProperty (name);

    if (old.hasSameTypeAs (value) && old == value)
        return true;

    tree.setProperty (name, value, nullptr);
    changedKeys.addIfNotAlreadyThere (name);
    return save();
}

juce::var ConfigStore::getPropertyOrDefault (const juce::String& name, const juce::var& defaultValue)
{
    // Without the file the store cannot know whether the key is missing there, so it reads the
    // file first and writes nothing back while it has not read it.
    if (getProperty (name).isVoid() && ! loaded && isLockWorthTrying())
        loaded = load();

    if (const auto value = getProperty (name); ! value.isVoid())
        return value;

    if (! loaded || ! isLockWorthTrying())
        return defaultValue;

    // The file's value when another instance stored one since this store read the file.
    writeDefaultBack (name, defaultValue);
    return getProperty (name);
}

void ConfigStore::writeDefaultBack (const juce::String& name, const juce::var& value)
{
    tree.setProperty (name, value, nullptr);
    defaultKeys.add (name);

    // Kept in memory when the save fails, and then no longer offered to the file: by the next
    // save another instance may have stored a value this store never saw.
    if (! save())
        defaultKeys.clear();
}

void ConfigStore::restoreProperty (const juce::String& name, const juce::var& value)
{
    if (value.isVoid())
        tree.removeProperty (name, nullptr);
    else
        tree.setProperty (name, value, nullptr);

    changedKeys.removeString (name);
}

bool ConfigStore::entered (const FileLock& lock)
{
    if (lock.isLocked())
        return true;

    // Another process holds the lock for longer than a file takes to write; waiting again for
    // every option read would freeze the caller (the message thread, a host's plug-in scan).
    ++lockTimeouts;
    nextReadAttempt = Clock::now() + std::chrono::milliseconds (lockTimeoutMs);
    return false;
}

bool ConfigStore::isLockWorthTrying() const
{
    return Clock::now() >= nextReadAttempt;
}

std::optional<juce::ValueTree> ConfigStore::readFile() const
{
    // Only a file without any content may be written over; one that holds something this build
    // cannot read may hold another build's or the user's options.
    if (! configFile.exists() || (configFile.existsAsFile() && configFile.getSize() == 0))
        return juce::ValueTree();

    if (auto xml = XmlReader::parseFile (configFile))
    {
        removeText (*xml);
        return juce::ValueTree::fromXml (*xml);
    }

    return std::nullopt;
}

juce::ValueTree ConfigStore::withOwnChanges (juce::ValueTree base) const
{
    // A hand-edited or damaged file may name a key twice; JUCE's writer keeps the last value at
    // the first place, so the store reads it as the writer would write it and a change it makes
    // is the one written.
    base = juce::ValueTree::fromXml (*base.createXml());

    for (const auto& key : changedKeys)
        base.setProperty (key, tree.getProperty (key), nullptr);

    for (const auto& key : defaultKeys)
        if (! base.hasProperty (key))
            base.setProperty (key, tree.getProperty (key), nullptr);

    return base;
}

bool ConfigStore::load()
{
    const FileLock lock (getLockFile(), lockTimeoutMs);

    if (! entered (lock))
        return false;

    // A refused file leaves the store unloaded, so no default is written back over it.
    const auto fromFile = readFile();

    if (! fromFile.has_value())
        return false;

    if (fromFile->isValid())
        tree = withOwnChanges (*fromFile);

    return true;
}

bool ConfigStore::save()
{
    const FileLock lock (getLockFile(), lockTimeoutMs);

    if (! entered (lock))
        return false;

    // Another instance may have written since this one loaded: start from the file as it is
    // now (or this store's view when the file is empty) and apply only this store's own changes.
    const auto fromFile = readFile();

    if (! fromFile.has_value())
        return false;

    const auto merged = fromFile->isValid() ? withOwnChanges (*fromFile) : tree.createCopy();

    if (! FileAccess::replaceAtomically (configFile, merged.toXmlString()))
        return false;

    tree = merged;
    changedKeys.clear();
    defaultKeys.clear();
    loaded = true;
    return true;
}

} // namespace velvra
