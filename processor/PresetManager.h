// The factory and user presets as a tree for the browser, loading and saving them, the user
// default preset kept in the settings, and the current preset name with its listeners.
#pragma once

#include "ConfigOption.h"
#include "MessageThreadCall.h"
#include "PresetListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>

namespace velvra
{

/** Tree nodes are ValueTrees with the String properties "name" and "path"; folders and presets
    are typed "P" + the MD5 of their full path, the two default presets by their own types.

    Threads: the tree, loading and saving belong to the message thread (and to the processor's
    constructor). The current preset name may also be set from the thread on which the host
    restores its state: the name is guarded, and listeners are always told on the message
    thread, at once when the name is set there, otherwise by a message posted to it. */
class PresetManager
{
public:
    static const juce::Identifier userDefaultType;    // "puserdefaultpreset"
    static const juce::Identifier factoryDefaultType; // "pfactorydefaultpreset"
    static const juce::Identifier nameProperty;       // "name"
    static const juce::Identifier pathProperty;       // "path"

    /** Folder links may lead anywhere; no sensible preset library nests deeper or holds more
        folders. Links that fan out at every level would otherwise multiply without end. */
    static constexpr int maxFolderDepth = 16;
    static constexpr int maxFoldersPerScan = 10000;

    /** Every instance scans while it is constructed, so the files read and the bytes parsed
        are bounded as well: far above a library of a thousand presets of a few KB each. */
    static constexpr int maxPresetFilesPerScan = 4096;
    static constexpr size_t maxPresetBytesPerScan = 8 << 20;

    PresetManager (juce::AudioProcessor& owner, ConfigStore& store);
    ~PresetManager();

    /** Builds the tree and applies the start-up preset: the user default when one is stored,
        the factory default otherwise. Called once, at the end of the processor's constructor. */
    void initialisePresets();

    // [message thread]
    void rescanPresets();
    const juce::ValueTree& getPresetTree() const noexcept { return root; }

    // [message thread]
    void loadPreset (juce::ValueTree node);
    void loadStartupPreset();
    void loadFactoryDefaultPreset();
    void loadUserDefaultPreset();

    /** Writes the current state to the file, with ".preset" appended when its name lacks it,
        then announces the file's name as the current preset and rescans. Returns false, with
        the name and an existing file unchanged, when the file could not be written. */
    // [message thread]
    bool saveUserPreset (juce::File file);

    /** Stores the current state as the user default preset in the settings file. Returns false,
        with nothing stored or announced, when the settings file could not be saved. */
    // [message thread]
    bool saveUserDefaultPreset();

    // [any thread]
    juce::String getCurrentPresetName() const;
    void setCurrentPresetName (juce::String name);

    // [message thread, or message manager locked]
    void addPresetListener (PresetListener* listener);
    void removePresetListener (PresetListener* listener);

    /** documents / maker / product / "Presets", created when missing. */
    juce::File getUserPresetsFolder() const;
    /** shared settings folder / "Presets"; only read. */
    juce::File getFactoryPresetsFolder() const;
    static juce::String getPresetFileExtension() { return ".preset"; }
    /** The file a save to this file writes: the same file when its name ends in ".preset",
        otherwise a sibling with ".preset" appended. */
    static juce::File withPresetExtension (const juce::File& file);

private:
    void tellListeners (const juce::String& name);
    void applyState (const juce::XmlElement* element);
    struct FolderScan;
    void scanFolderTree (const juce::File& folder, juce::ValueTree& parent);
    void scanFolder (const juce::File& folder, juce::ValueTree& parent, FolderScan& scan);

    static juce::ValueTree makeFolderNode (const juce::File& folder);
    static juce::ValueTree makePresetNode (const juce::File& file, FolderScan& scan);
    static juce::ValueTree makeDefaultNode (const juce::Identifier& type, const juce::String& name);
    static juce::String toDocument (const juce::XmlElement& element);

    juce::ListenerList<PresetListener> listeners;
    juce::AudioProcessor& owner;
    ConfigStore& store;
    juce::ValueTree root { "presets" };
    mutable std::mutex nameLock;
    juce::String currentPresetName;
    DefaultPresetOption defaultPresetOption;
    MessageThreadCall announcement { [this] { tellListeners (getCurrentPresetName()); } };
};

} // namespace velvra
