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
