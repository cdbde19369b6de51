// A fresh folder under the system's temporary folder for one test, removed with everything in it.
#pragma once

#include <juce_core/juce_core.h>

namespace velvra::test
{

class TemporaryFolder
{
public:
    // CTest runs tests in parallel processes, so the name must be unique across processes too.
    explicit TemporaryFolder (const juce::File& temp = juce::File::getSpecialLocation (juce::File::tempDirectory))
    {
        do
            folder = temp.getChildFile ("velvra-test-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        while (folder.exists());

        folder.createDirectory();
    }

    ~TemporaryFolder()
    {
        // Tests may leave folders without write permission; give them back before removal.
        // Links are not followed: tests build link loops and fans that never end when followed.
        for (const auto& entry : folder.findChildFiles (juce::File::findDirectories, true, "*", juce::File::FollowSymlinks::no))
            entry.setReadOnly (false);

        folder.setReadOnly (false);
        folder.deleteRecursively();
    }

    const juce::File& get() const noexcept { return folder; }
    juce::File operator/ (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

private:
    juce::File folder;
};

} // namespace velvra::test
