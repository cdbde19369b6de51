// A settings file of any content: a store loads it as every processor's does at construction,
// and its options read as stored values or defaults. Nothing is written back here, so each run
// stays quick; what a write does with a refused file is the unit tests' concern.
#include "FuzzSupport.h"

#include "ConfigOption.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace velvra;
    const auto& roots = fuzz::environment().roots;
    static const auto file = roots.sharedSettings().getChildFile ("config.xml");

    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        __builtin_trap();

    ConfigStore store (roots.get());

    if (store.getConfigFile() != file)
        __builtin_trap();

    for (const auto* key : { "DefaultPresetOption", "HelpOpenedOption", "NoOpenGLOption" })
        store.getProperty (key).toString();

    return 0;
}
