// Locating the settings file along its fallback chain, and reading and writing it under the
// cross-instance lock.
#include "ConfigStore.h"

#include "FileAccess.h"
#include "FileLock.h"
#include "XmlGuard.h"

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

void ConfigStore::restoreProperty (const juce::String& name, const juce::var& value)
{
    if (value.isVoid())
        tree.removeProperty (name, nullptr);
    else
        tree.setProperty (name, value, nullptr);

    changedKeys.removeString (name);
}

void ConfigStore::loadIfNotLoaded()
{
    if (! loaded)
        loaded = load();
}

juce::ValueTree ConfigStore::readFile() const
{
    if (auto xml = XmlGuard::parseFile (configFile))
        return juce::ValueTree::fromXml (*xml);

    return {};
}

juce::ValueTree ConfigStore::withOwnChanges (juce::ValueTree base) const
{
    for (const auto& key : changedKeys)
        base.setProperty (key, tree.getProperty (key), nullptr);

    return base;
}

bool ConfigStore::load()
{
    const FileLock lock (getLockFile(), lockTimeoutMs);

    if (! lock.isLocked())
        return false;

    if (auto fromFile = readFile(); fromFile.isValid())
        tree = withOwnChanges (fromFile);

    return true;
}

bool ConfigStore::save()
{
    const FileLock lock (getLockFile(), lockTimeoutMs);

    if (! lock.isLocked())
        return false;

    // Another instance may have written since this one loaded: start from the file as it is
    // now (or this store's view when the file does not parse) and apply only this store's
    // own changes.
    auto merged = readFile();
    merged = merged.isValid() ? withOwnChanges (merged) : tree.createCopy();

    if (! FileAccess::replaceAtomically (configFile, merged.toXmlString()))
        return false;

    tree = merged;
    changedKeys.clear();
    return true;
}

} // namespace velvra
