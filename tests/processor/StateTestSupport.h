// Shared pieces of the state, preset and settings tests: temporary folder roots for the whole
// process, a message thread, and a small processor that owns a store and a preset manager the
// way the plug-in does.
#pragma once

#include "../platform/TemporaryFolder.h"

#include "ConfigStore.h"
#include "HostState.h"
#include "PresetManager.h"
#include "VelvraAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace velvra::test
{

/** Points every special folder into one temporary folder while it lives. */
class TemporaryRoots
{
public:
    explicit TemporaryRoots (const juce::File& parent = juce::File::getSpecialLocation (juce::File::tempDirectory))
        : folder (parent)
    {
        for (const auto& folder : { commonData(), documents(), temporary() })
            folder.createDirectory();

        previous = SpecialFolders::setRootsOverride (get());
    }

    ~TemporaryRoots() { SpecialFolders::setRootsOverride (previous); }

    FolderRoots get() const { return { commonData(), documents(), temporary() }; }
    juce::File commonData() const { return folder / "opt"; }
    juce::File documents() const { return folder / "Documents"; }
    juce::File temporary() const { return folder / "tmp"; }
    juce::File sharedSettings() const { return commonData().getChildFile ("tarnwick/velvra"); }
    juce::File userSettings() const { return documents().getChildFile ("tarnwick/velvra"); }
    juce::File factoryPresets() const { return sharedSettings().getChildFile ("Presets"); }
    juce::File userPresets() const { return userSettings().getChildFile ("Presets"); }

private:
    TemporaryFolder folder;
    std::optional<FolderRoots> previous;
};

/** Runs the messages that other threads posted to this (the message) thread. */
inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** Records every name it hears, and which thread it heard it on. */
struct RecordingListener : PresetListener
{
    void presetChanged (const juce::String& name) override
    {
        names.add (name);
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    }

    juce::StringArray names;
    bool onMessageThread = true;
};

/** A processor whose settings store and preset manager live in temporary folders. */
struct StateFixture
{

    void save (juce::MemoryBlock& chunk) const { HostState::getStateInformation (processor, presets, chunk); }
    void restore (const void* data, int size) { HostState::setStateInformation (processor, presets, data, size); }
    void restore (const juce::MemoryBlock& chunk) { restore (chunk.getData(), (int) chunk.getSize()); }

    juce::Array<float> values() const
    {
        juce::Array<float> result;

        for (auto* parameter : processor.getParameters())
            result.add (parameter->getValue());

        return result;
    }

    juce::ScopedJuceInitialiser_GUI messageThread;
    TemporaryRoots roots;
    VelvraAudioProcessor processor;
    ConfigStore& store = processor.getConfigStore();
    PresetManager& presets = processor.getPresetManager();
};

/** Writes text as it stands, without JUCE's CR LF conversion. */
inline void writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, nullptr);
}

} // namespace velvra::test
