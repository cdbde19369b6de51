// Typed handles on the options of a ConfigStore. A handle keeps no value of its own, only the
// store, its key and its default, so any part that reaches the store makes one on the spot.
#pragma once

#include "ConfigStore.h"

namespace velvra
{

class ConfigOption
{
public:
    /** The store must outlive the handle. */
    explicit ConfigOption (ConfigStore& storeToUse) : store (storeToUse) {}
    virtual ~ConfigOption() = default;

    virtual juce::var getDefaultValue() const = 0;
    virtual juce::String getName() const = 0;

    /** The stored value; when the store has none, the default, written back where the file
        lacks the key (ConfigStore::getPropertyOrDefault). */
    // [message thread]
    virtual juce::var getValue();

    /** Stores the value; false when the settings file could not be saved. */
    // [message thread]
    virtual bool setValue (juce::var value);

protected:
    ConfigStore& store;
};

/** Base64 text of the user default preset; empty while the user has stored none. */
class DefaultPresetOption : public ConfigOption
{
public:
    using ConfigOption::ConfigOption;
    juce::var getDefaultValue() const override { return juce::String(); }
    juce::String getName() const override { return "DefaultPresetOption"; }
};

/** Set once the editor has opened the manual on its first showing on this machine. */
class HelpOpenedOption : public ConfigOption
{
public:
    using ConfigOption::ConfigOption;
    juce::var getDefaultValue() const override { return false; }
    juce::String getName() const override { return "HelpOpenedOption"; }
};

/** The user's switch that keeps the editor from using OpenGL. */
class NoOpenGlOption : public ConfigOption
{
public:
    using ConfigOption::ConfigOption;
    juce::var getDefaultValue() const override { return false; }
    juce::String getName() const override { return "NoOpenGLOption"; }
};

/** True while the installer's marker file "disableOpenGL.xml" exists in the shared settings
    folder; never stored, and setting it does nothing. */
class ForceNoOpenGlOption : public ConfigOption
{
public:
    using ConfigOption::ConfigOption;
    juce::var getDefaultValue() const override { return false; }
    juce::String getName() const override { return "ForceNoOpenGLOption"; }
    juce::var getValue() override;
    bool setValue (juce::var) override { return false; }
};

} // namespace velvra
