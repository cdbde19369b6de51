// Host chunks that no build of this plug-in writes, handed to the built binaries as hosts hand
// them: through the VST3 host's state (the component's stream) and the VST 2.4 chunk call. The
// format wrappers read such a chunk without reading outside it and the instance keeps its state;
// the VST3 wrapper still reads the private section it writes itself.
#include "HostileChunks.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cctype>

namespace velvra::test
{
namespace
{

juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

// What a host restores: JUCE's VST3 host keeps the component's chunk as Base64 in its own XML.
void restoreComponentChunk (juce::AudioPluginInstance& instance, Format format, const juce::MemoryBlock& chunk)
{
    if (format == Format::vst3)
    {
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (chunk.toBase64Encoding());
        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (state, hostState);
        instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
        return;
    }

    auto* effect = static_cast<Vst2::AEffect*> (instance.getPlatformSpecificData());
    effect->dispatcher (effect, Vst2::effSetChunk, 0, (Vst2::VstIntPtr) chunk.getSize(), const_cast<void*> (chunk.getData()), 0.0f);
}

struct Case
{
    Format format;
    size_t chunk;
};

class HostileState : public ::testing::TestWithParam<Case>
{
};

TEST_P (HostileState, IsReadWithinTheChunkAndChangesNothing)
{
    const auto [format, index] = GetParam();
    const auto chunk = hostileChunks()[index];
    auto instance = loadPlugin (format);
    ASSERT_NE (instance, nullptr);
    const auto before = stateOf (*instance);

    restoreComponentChunk (*instance, format, chunk.bytes);
    EXPECT_EQ (stateOf (*instance), before) << chunk.what;
}

std::vector<Case> casesFor (Format format)
{
    std::vector<Case> cases;
    for (size_t i = 0; i < hostileChunks().size(); ++i)
        cases.push_back ({ format, i });
    return cases;
}

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* c = hostileChunks()[info.param.chunk].what; *c != 0; ++c)
        if (std::isalnum ((unsigned char) *c))
            name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P (Vst3, HostileState, ::testing::ValuesIn (casesFor (Format::vst3)), caseName);
INSTANTIATE_TEST_SUITE_P (Vst2, HostileState, ::testing::ValuesIn (casesFor (Format::vst2)), caseName);

TEST (Vst3HostileState, TheWrappersOwnSectionStillRestoresTheHostBypass)
{
    auto original = loadPlugin (Format::vst3);
    ASSERT_NE (original, nullptr);
    setHostBypass (*original, Format::vst3, true);
    const auto state = stateOf (*original);

    auto restored = loadPlugin (Format::vst3);
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_NE (restored->getBypassParameter(), nullptr);
    EXPECT_EQ (restored->getBypassParameter()->getValue(), 1.0f);
}

// A VST 2.4 host passes the chunk's size as a pointer-sized integer and its address as a pointer.
TEST (Vst2HostileState, ChunkCallsWithoutDataOrWithAnImpossibleSizeChangeNothing)
{
    auto instance = loadPlugin (Format::vst2);
    ASSERT_NE (instance, nullptr);
    auto* effect = static_cast<Vst2::AEffect*> (instance->getPlatformSpecificData());
    const auto before = stateOf (*instance);
    const auto valid = before;

    effect->dispatcher (effect, Vst2::effSetChunk, 0, (Vst2::VstIntPtr) valid.getSize(), nullptr, 0.0f);
    effect->dispatcher (effect, Vst2::effSetChunk, 0, -1, const_cast<void*> (valid.getData()), 0.0f);
    EXPECT_EQ (stateOf (*instance), before);

    EXPECT_EQ (effect->dispatcher (effect, Vst2::effGetChunk, 0, 0, nullptr, 0.0f), 0) << "no place for the address";
    void* address = nullptr;
    EXPECT_GT (effect->dispatcher (effect, Vst2::effGetChunk, 0, 0, &address, 0.0f), 0);
    EXPECT_NE (address, nullptr);
}

} // namespace
} // namespace velvra::test
