// Opening a document or a web address in the user's own application for it.
#pragma once

#include <juce_core/juce_core.h>

namespace velvra
{

class DocumentOpener
{
public:
    /** Hands the path or address to the desktop's opener ("xdg-open" unless told otherwise) as
        its single argument, without a shell, and returns at once: the opener runs detached and
        no child is left to reap. The target itself is never executed. Returns false for an
        empty target, one that would read as an option, or when the opener cannot be started. */
    // [message thread]
    static bool open (const juce::String& target, const juce::String& opener = "xdg-open");

private:
    static juce::String findExecutable (const juce::String& program);
};

} // namespace velvra
