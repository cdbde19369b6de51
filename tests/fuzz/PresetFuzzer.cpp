// A preset file of any content lies in the factory folder: the scan that every processor runs
// lists it or not, and loading it applies it or changes nothing.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace velvra;
    const auto& roots = fuzz::environment().roots;
    static auto* const processor = new VelvraAudioProcessor();
    static const auto file = roots.factoryPresets().getChildFile ("fuzzed.preset");

    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        __builtin_trap();

    auto& presets = processor->getPresetManager();
    presets.rescanPresets();

    juce::ValueTree node ("P");
    node.setProperty (PresetManager::pathProperty, file.getFullPathName(), nullptr);
    presets.loadPreset (node);
    return 0;
}
