// The VST3 bundle's class factory, read directly the way a VST3 host scans a plug-in: the
// factory's vendor, the two classes with their identifiers, categories and versions.
#include "HostedPlugin.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace velvra::test
{
namespace
{

using Steinberg::FUID;
using Steinberg::IPluginFactory;
using Steinberg::IPluginFactory2;
using Steinberg::PClassInfo;
using Steinberg::PClassInfo2;
using Steinberg::PFactoryInfo;

// The bundle's library for the architecture of this build.
juce::File libraryInside (const juce::File& bundle)
{
    // A bundle keeps one folder per architecture under Contents, named like x86_64-linux. The
    // search is not recursive and skips folders without a velvra.so, so a 64-bit build accepts
    // only the x86_64-linux library even when an i386-linux one lies beside it.
    const auto contents = bundle.getChildFile ("Contents");
    for (const auto& folder : contents.findChildFiles (juce::File::findDirectories, false, "*-linux"))
        if (auto library = folder.getChildFile ("velvra.so"); library.existsAsFile())
            if (folder.getFileName() == juce::String (sizeof (void*) == 8 ? "x86_64" : "i386") + "-linux")
                return library;
    // The empty File makes the caller's existsAsFile() assertion fail before anything is loaded.
    return {};
}

// Holds the library open for one test. Loading runs dlopen, ModuleEntry, GetPluginFactory; the
// destructor undoes whichever of these steps succeeded, in reverse order.
class Vst3Module
{
public:
    explicit Vst3Module (const juce::File& library)
    {
        // RTLD_NOW makes an unresolved symbol fail here instead of at a later call.
        handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;
        using Entry = bool (*) (void*);
        using GetFactory = IPluginFactory* (*)();
        if (auto entry = reinterpret_cast<Entry> (dlsym (handle, "ModuleEntry")); entry != nullptr && entry (handle))
            entered = true;
        if (auto getFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory")))
            factory = getFactory();
    }

    ~Vst3Module()
    {
        // The factory's code lives in the library, so it must be released before ModuleExit and
        // dlclose.
        if (factory != nullptr)
            factory->release();
        if (entered)
            if (auto exit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
                exit();
        if (handle != nullptr)
            dlclose (handle);
    }

    void* handle = nullptr;
    bool entered = false;
    IPluginFactory* factory = nullptr;
};

TEST (Vst3Factory, DescribesTheComponentAndTheController)
{
    const auto library = libraryInside (juce::File (binaryPath (Format::vst3)));
    ASSERT_TRUE (library.existsAsFile()) << binaryPath (Format::vst3);
    Vst3Module module (library);
    ASSERT_TRUE (module.entered) << dlerror();
    ASSERT_NE (module.factory, nullptr);

    PFactoryInfo info;
    ASSERT_EQ (module.factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "tarnwick");
    EXPECT_STRNE (info.url, "");
    EXPECT_STRNE (info.email, "");

    // The loop below indexes two expected entries, so a different count ends the test here.
    ASSERT_EQ (module.factory->countClasses(), 2);

    // The entries stand in the factory's own order: entry i is compared with class i.
    const struct
    {
        FUID id;
        const char* category;
    } classes[] {
        { FUID (0xABCDEF01, 0x9182FAEB, 0x5472776b, 0x566c7672), "Audio Module Class" },
        { FUID (0xABCDEF01, 0x1234ABCD, 0x5472776b, 0x566c7672), "Component Controller Class" },
    };

    // Queries the factory for the extended interface and is null when that is not offered.
    // Declared after module, it gives up its reference before the library is unloaded.
    Steinberg::FUnknownPtr<IPluginFactory2> factory2 (module.factory);
    ASSERT_TRUE (factory2);

    for (int i = 0; i < 2; ++i)
    {
        PClassInfo2 classInfo;
        ASSERT_EQ (factory2->getClassInfo2 (i, &classInfo), Steinberg::kResultOk);
        EXPECT_EQ (FUID::fromTUID (classInfo.cid), classes[i].id) << i;
        EXPECT_STREQ (classInfo.category, classes[i].category);
        EXPECT_STREQ (classInfo.name, "velvra");
        EXPECT_STREQ (classInfo.vendor, "tarnwick");
        EXPECT_STREQ (classInfo.version, "1.1.4");
        EXPECT_STREQ (classInfo.subCategories, "Fx");
        EXPECT_EQ (classInfo.cardinality, PClassInfo::kManyInstances);
    }
}

} // namespace
} // namespace velvra::test
