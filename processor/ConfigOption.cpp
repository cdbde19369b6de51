// Reading an option with its default written back, and the marker-file option.
#include "ConfigOption.h"

namespace velvra
{

juce::var ConfigOption::getValue()
{
    auto value = store.getProperty (getName());

    if (value.isVoid())
    {
        // Writing the default back must not replace a value that a skipped load never read.
        store.loadIfNotLoaded();
        value = store.getProperty (getName());
    }

    if (! value.isVoid())
        return value;

    // A store that could not read the file does not know whether the option is missing: writing
    // the default back then would replace the stored value at the next save.
    if (store.isLoaded())
        setValue (getDefaultValue());
    return getDefaultValue();
}

bool ConfigOption::setValue (juce::var value)
{
    return store.setProperty (getName(), value);
}

juce::var ForceNoOpenGlOption::getValue()
{
    return store.getSharedSettingsFolder().getChildFile ("disableOpenGL.xml").existsAsFile();
}

} // namespace velvra
