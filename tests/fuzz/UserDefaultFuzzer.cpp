// The user default preset as the settings file holds it: any text as the option's Base64, decoded
// and read as a processor does at start-up; afterwards every parameter still lies within 0..1.
#include "FuzzSupport.h"

#include "ConfigOption.h"

#include <cmath>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace velvra;
    fuzz::environment();
    static auto* const processor = new VelvraAudioProcessor();

    // JUCE's UTF-8 conversion reads on to the end of a sequence that the last byte begins; text
    // from a parsed settings file never ends that way, so the padded copy stands in for it.
    std::vector<char> text (data, data + size);
    text.resize (size + 4, 0);

    auto& store = processor->getConfigStore();
    store.restoreProperty (DefaultPresetOption (store).getName(), juce::String::fromUTF8 (text.data(), (int) size));
    processor->getPresetManager().loadUserDefaultPreset();

    for (auto* parameter : processor->getParameters())
    {
        const auto value = parameter->getValue();

        if (! (std::isfinite (value) && value >= 0.0f && value <= 1.0f))
            __builtin_trap();
    }

    return 0;
}
