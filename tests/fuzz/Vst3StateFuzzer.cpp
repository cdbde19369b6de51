// A host restores its project on the VST3 plug-in: any bytes as the component's state stream.
// The format wrapper is compiled into this executable from the same patched JUCE modules as the
// VST3 binary, so the bytes meet the wrapper's reader and then the plug-in's, as in a host.
#include "FuzzSupport.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <cstring>

extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

namespace
{

// What a host does: the factory's audio class, created as a component and initialised.
Steinberg::Vst::IComponent* createComponent()
{
    auto* factory = GetPluginFactory();

    for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
    {
        Steinberg::PClassInfo info;
        void* component = nullptr;

        if (factory->getClassInfo (i, &info) == Steinberg::kResultOk
            && std::strcmp (info.category, kVstAudioEffectClass) == 0
            && factory->createInstance (info.cid, Steinberg::Vst::IComponent::iid, &component) == Steinberg::kResultOk)
        {
            auto* created = static_cast<Steinberg::Vst::IComponent*> (component);

            if (created->initialize (nullptr) == Steinberg::kResultOk)
                return created;
        }
    }

    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    velvra::fuzz::environment();
    static auto* const component = createComponent();

    Steinberg::MemoryStream stream (const_cast<uint8_t*> (data), (Steinberg::TSize) size);
    component->setState (&stream);
    return 0;
}
