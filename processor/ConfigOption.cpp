// Reading an option with its default written back, and the marker-file option.
#include "ConfigOption.h"

namespace velvra
{

juce::var ConfigOption::getValue()
{
    return store.getPropertyOrDefault (getName(), getDefaultValue());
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
