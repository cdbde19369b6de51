// A VST 2.4 host restores its project: any bytes as the chunk of effSetChunk, read by the format
// wrapper of this build (compiled into this executable from the same patched JUCE modules as the
// VST 2.4 binary) and then by the plug-in; afterwards every parameter still lies within 0..1.
//
// The wrapper gives its entry point a second name, "main", for hosts that look for that one; here
// that name is the fuzzer's, so the wrapper is compiled without the label.
#define asm(label)
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>
#undef asm

#include "FuzzSupport.h"

#include <cmath>

namespace
{

Vst2::VstIntPtr VSTCALLBACK host (Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr, void*, float)
{
    return opcode == Vst2::audioMasterVersion ? 2400 : 0;
}

Vst2::AEffect* openEffect()
{
    auto* effect = VSTPluginMain (host);

    if (effect == nullptr)
        __builtin_trap();

    effect->dispatcher (effect, Vst2::effOpen, 0, 0, nullptr, 0.0f);
    return effect;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    velvra::fuzz::environment();
    static auto* const effect = openEffect();

    effect->dispatcher (effect, Vst2::effSetChunk, 0, (Vst2::VstIntPtr) size, const_cast<uint8_t*> (data), 0.0f);

    for (Vst2::VstInt32 i = 0; i < effect->numParams; ++i)
    {
        const auto value = effect->getParameter (effect, i);

        if (! (std::isfinite (value) && value >= 0.0f && value <= 1.0f))
            __builtin_trap();
    }

    void* chunk = nullptr;
    if (effect->dispatcher (effect, Vst2::effGetChunk, 0, 0, &chunk, 0.0f) <= 0 || chunk == nullptr)
        __builtin_trap();

    return 0;
}
