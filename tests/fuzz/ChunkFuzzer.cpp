// A host restores a project chunk on a real processor: any bytes, and afterwards every parameter
// still holds a value in its range.
#include "FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace velvra;
    fuzz::environment();
    static auto* const processor = new VelvraAudioProcessor();

    processor->setStateInformation (data, (int) size);

    for (auto* parameter : processor->getParameters())
    {
        const auto value = parameter->getValue();

        if (! (std::isfinite (value) && value >= 0.0f && value <= 1.0f))
            __builtin_trap();
    }

    return 0;
}
