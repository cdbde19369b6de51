// Scanning the preset folders, loading and saving presets, and the current preset name.
#include "PresetManager.h"

#include "FileAccess.h"
#include "HostState.h"
#include "XmlReader.h"

#include <juce_cryptography/juce_cryptography.h>

#include <filesystem>

namespace velvra
{

const juce::Identifier PresetManager::userDefaultType ("puserdefaultpreset");
const juce::Identifier PresetManager::factoryDefaultType ("pfactorydefaultpreset");
const juce::Identifier PresetManager::nameProperty ("name");
const juce::Identifier PresetManager::pathProperty ("path");

namespace
{
    const juce::String userDefaultName ("user default preset");
    const juce::String factoryDefaultName ("factory default preset");

    juce::Identifier nodeTypeFor (const juce::File& file)
    {
        const auto path = file.getFullPathName();
        return "P" + juce::MD5 (path.toRawUTF8(), path.getNumBytesAsUTF8()).toHexString();
    }

    // The file system lists entries in hash order; users expect to see them by name.
    juce::Array<juce::File> listSorted (const juce::File& folder)
    {
        auto entries = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
        std::sort (entries.begin(), entries.end(), [] (const juce::File& a, const juce::File& b)
        {
            const auto order = a.getFileName().compareIgnoreCase (b.getFileName());
            return order != 0 ? order < 0 : a.getFileName().compare (b.getFileName()) < 0;
        });
        return entries;
    }

    std::string realPathOf (const juce::File& folder)
    {
        std::error_code error;
        const auto real = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
        return error ? folder.getFullPathName().toStdString() : real.string();
    }
}

PresetManager::PresetManager (juce::AudioProcessor& ownerToUse, ConfigStore& storeToUse)
    : owner (ownerToUse), store (storeToUse), defaultPresetOption (storeToUse)
{
}

PresetManager::~PresetManager()
{
    // A processor created on a host thread is destroyed there, maybe while the message thread
    // is telling the listeners: wait for that before anything here goes.
    announcement.cancel();
}

void PresetManager::initialisePresets()
{
    rescanPresets();
    loadStartupPreset();
}

//==============================================================================
juce::File PresetManager::getFactoryPresetsFolder() const
{
    return store.getSharedSettingsFolder().getChildFile ("Presets");
}

juce::File PresetManager::getUserPresetsFolder() const
{
    const auto folder = store.getUserSettingsFolder().getChildFile ("Presets");

    if (! folder.exists())
        folder.createDirectory();

    return folder;
}

juce::ValueTree PresetManager::makeDefaultNode (const juce::Identifier& type, const juce::String& name)
{
    juce::ValueTree node (type);
    node.setProperty (nameProperty, name, nullptr);
    node.setProperty (pathProperty, juce::String(), nullptr);
    return node;
}

juce::ValueTree PresetManager::makeFolderNode (const juce::File& folder)
{
    juce::ValueTree node (nodeTypeFor (folder));
    node.setProperty (nameProperty, folder.getFileName(), nullptr);
    node.setProperty (pathProperty, folder.getFullPathName(), nullptr);
    return node;
}

// The factory and the user trees are scanned apart, so a folder that both reach is listed in
// each, and each has its own allowance of folders, files and bytes.
struct PresetManager::FolderScan
{
    std::vector<std::string> ancestors; // real paths of the folders above the one being read
    int foldersLeft = maxFoldersPerScan;
    int filesLeft = maxPresetFilesPerScan;
    size_t bytesLeft = maxPresetBytesPerScan;
};

juce::ValueTree PresetManager::makePresetNode (const juce::File& file, FolderScan& scan)
{
    const auto contents = FileAccess::readRegularFile (file, juce::jmin (XmlReader::maxDocumentBytes, scan.bytesLeft));
    --scan.filesLeft;

    if (contents.status != FileAccess::ReadResult::Status::read)
        return {};

    // Only the name is needed: the file's tree is not built, so no scan fills JUCE's name pool.
    // A file with repeated attributes is read more than once, and each pass counts.
    size_t bytesParsed = 0;
    const auto name = XmlReader::readRootAttribute (contents.bytes.getData(), contents.bytes.getSize(),
                                                    HostState::presetNameAttribute.toString(), &bytesParsed);
    scan.bytesLeft -= juce::jmin (scan.bytesLeft, juce::jmax (bytesParsed, contents.bytes.getSize()));

    if (! name.has_value() || name->isEmpty())
        return {};

    juce::ValueTree node (nodeTypeFor (file));
    node.setProperty (nameProperty, *name, nullptr);
    node.setProperty (pathProperty, file.getFullPathName(), nullptr);
    return node;
}

void PresetManager::rescanPresets()
{
    root.removeAllChildren (nullptr);

    if (defaultPresetOption.getValue().toString().isNotEmpty())
        root.appendChild (makeDefaultNode (userDefaultType, userDefaultName), nullptr);

    root.appendChild (makeDefaultNode (factoryDefaultType, factoryDefaultName), nullptr);

    const auto factoryFolder = getFactoryPresetsFolder();

    if (factoryFolder.getFullPathName().isNotEmpty())
        scanFolderTree (factoryFolder, root);

    const auto userFolder = getUserPresetsFolder();

    if (userFolder.getFullPathName().isNotEmpty())
    {
        auto userNode = makeFolderNode (userFolder);
        scanFolderTree (userFolder, userNode);

        if (userNode.getNumChildren() > 0)
        {
            userNode.setProperty (nameProperty, "User presets", nullptr);
            root.appendChild (userNode, nullptr);
        }
    }
}

void PresetManager::scanFolderTree (const juce::File& folder, juce::ValueTree& parent)
{
    FolderScan scan;
    scanFolder (folder, parent, scan);
}

void PresetManager::scanFolder (const juce::File& folder, juce::ValueTree& parent, FolderScan& scan)
{
    // A link back to a folder on the current path would recurse without end; any other folder
    // reached twice (a link to a sibling, to a shared folder) is listed each time.
    const auto realPath = realPathOf (folder);
    auto& ancestors = scan.ancestors;

    if ((int) ancestors.size() > maxFolderDepth || scan.foldersLeft <= 0
        || std::find (ancestors.begin(), ancestors.end(), realPath) != ancestors.end())
        return;

    --scan.foldersLeft;
    ancestors.push_back (realPath);
    const auto entries = listSorted (folder);

    for (const auto& entry : entries)
    {
        if (entry.isDirectory())
        {
            auto node = makeFolderNode (entry);
            scanFolder (entry, node, scan);
            parent.appendChild (node, nullptr);
        }
    }

    for (const auto& entry : entries)
    {
        if (scan.filesLeft <= 0 || scan.bytesLeft == 0)
            break;

        if (entry.getFileExtension() == getPresetFileExtension() && entry.existsAsFile())
            if (auto node = makePresetNode (entry, scan); node.isValid())
                parent.appendChild (node, nullptr);
    }

    ancestors.pop_back();
}

//==============================================================================
void PresetManager::applyState (const juce::XmlElement* element)
{
    HostState::applyStateXml (owner, *this, element);
}

void PresetManager::loadPreset (juce::ValueTree node)
{
    if (node.hasType (factoryDefaultType))
        loadFactoryDefaultPreset();
    else if (node.hasType (userDefaultType))
        loadUserDefaultPreset();
    else if (const auto element = XmlReader::parseFile (juce::File (node.getProperty (pathProperty).toString())))
        applyState (element.get());
}

void PresetManager::loadStartupPreset()
{
    if (defaultPresetOption.getValue().toString().isNotEmpty())
        loadUserDefaultPreset();
    else
        loadFactoryDefaultPreset();
}

void PresetManager::loadFactoryDefaultPreset()
{
    const auto element = HostState::createDefaultStateXml (owner);
    element->setAttribute (HostState::presetNameAttribute, factoryDefaultName);
    applyState (element.get());
}

void PresetManager::loadUserDefaultPreset()
{
    // Whatever decodes is used; a damaged text simply fails to parse.
    juce::MemoryOutputStream decoded;
    juce::Base64::convertFromBase64 (decoded, defaultPresetOption.getValue().toString());

    if (const auto element = XmlReader::parse (decoded.getData(), decoded.getDataSize()))
        applyState (element.get());
}

juce::String PresetManager::toDocument (const juce::XmlElement& element)
{
    // The XML declaration, an empty line, the element wrapped at 60 columns, CR LF line ends.
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return element.toString (format);
}

juce::File PresetManager::withPresetExtension (const juce::File& file)
{
    // Without the extension the file would never be listed.
    if (file.getFileName().endsWith (getPresetFileExtension()))
        return file;

    return file.getSiblingFile (file.getFileName() + getPresetFileExtension());
}

bool PresetManager::saveUserPreset (juce::File file)
{
    file = withPresetExtension (file);
    const auto name = file.getFileNameWithoutExtension();
    const auto element = HostState::createStateXml (owner, getCurrentPresetName());
    element->setAttribute (HostState::presetNameAttribute, name);

    if (! FileAccess::replaceAtomically (file, toDocument (*element)))
        return false;

    setCurrentPresetName (name);
    rescanPresets();
    return true;
}

bool PresetManager::saveUserDefaultPreset()
{
    const auto element = HostState::createStateXml (owner, getCurrentPresetName());
    element->setAttribute (HostState::presetNameAttribute, userDefaultName);

    const auto document = toDocument (*element);
    const auto previous = store.getProperty (defaultPresetOption.getName());

    if (! defaultPresetOption.setValue (juce::Base64::toBase64 (document.toRawUTF8(), document.getNumBytesAsUTF8())))
    {
        store.restoreProperty (defaultPresetOption.getName(), previous);
        return false;
    }

    applyState (element.get());
    rescanPresets();
    return true;
}

//==============================================================================
juce::String PresetManager::getCurrentPresetName() const
{
    const std::lock_guard<std::mutex> guard (nameLock);
    return currentPresetName;
}

void PresetManager::setCurrentPresetName (juce::String name)
{
    if (name.isEmpty())
        name = "preset";

    {
        const std::lock_guard<std::mutex> guard (nameLock);
        currentPresetName = name;
    }

    // Listeners update the user interface, so they hear it on the message thread only.
    if (juce::MessageManager::existsAndIsCurrentThread())
        tellListeners (name);
    else
        announcement.trigger();
}

void PresetManager::tellListeners (const juce::String& name)
{
    listeners.call ([&name] (PresetListener& listener) { listener.presetChanged (name); });
}

// JUCE's VST3 wrapper on Linux makes and deletes the editor on the host's thread while it holds
// the message manager's lock, which keeps the listeners from being told meanwhile.
void PresetManager::addPresetListener (PresetListener* listener)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    listeners.add (listener);
}

void PresetManager::removePresetListener (PresetListener* listener)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    listeners.remove (listener);
}

} // namespace velvra
