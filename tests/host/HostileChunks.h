// Host chunks that no build of this plug-in writes, aimed at what the format wrappers read before
// the plug-in sees the chunk: the VST3 wrapper's private section at its end (a size, then the magic
// "JUCEPrivateData"), which holds a tree in ValueTree's binary form. The host tests hand them to
// the built binaries; the fuzz targets start from them.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace velvra::test
{

struct HostileChunk
{
    const char* what;
    juce::MemoryBlock bytes;
};

inline constexpr const char* privateSectionMagic = "JUCEPrivateData";

/** The plug-in's part, then the private section as the VST3 wrapper lays it out: a zero size,
    the section, the section's size and the magic; `claimedSize` replaces the true size. */
inline juce::MemoryBlock withPrivateSection (const juce::MemoryBlock& pluginPart, const juce::MemoryBlock& section,
                                             std::optional<uint64_t> claimedSize = {})
{
    juce::MemoryOutputStream out;
    out.write (pluginPart.getData(), pluginPart.getSize());
    out.writeInt64 (0);
    out.write (section.getData(), section.getSize());
    out.writeInt64 ((juce::int64) claimedSize.value_or (section.getSize()));
    out << privateSectionMagic;
    return out.getMemoryBlock();
}

/** Only a size and the magic, as the smallest chunk that claims a private section. */
inline juce::MemoryBlock sizeAndMagic (uint64_t size)
{
    juce::MemoryOutputStream out;
    out.writeInt64 ((juce::int64) size);
    out << privateSectionMagic;
    return out.getMemoryBlock();
}

/** A private section in ValueTree's binary form, built by hand: the tree's type, then `rest`. */
inline juce::MemoryBlock treeSection (std::initializer_list<uint8_t> rest)
{
    juce::MemoryOutputStream out;
    out.write (privateSectionMagic, std::strlen (privateSectionMagic) + 1);
    for (const auto byte : rest)
        out.writeByte ((char) byte);
    return out.getMemoryBlock();
}

/** Children nested `depth` deep, each of type "a" with no properties and one child. */
inline juce::MemoryBlock nestedTreeSection (int depth)
{
    juce::MemoryOutputStream out;
    out.write (privateSectionMagic, std::strlen (privateSectionMagic) + 1);
    out.writeCompressedInt (0);
    for (int i = 0; i < depth; ++i)
    {
        out.writeCompressedInt (1);
        out.write ("a", 2);
        out.writeCompressedInt (0);
    }
    out.writeCompressedInt (0);
    return out.getMemoryBlock();
}

inline std::vector<HostileChunk> hostileChunks()
{
    // A chunk of 22 bytes and a lead byte that announces three more.
    juce::MemoryBlock leadByteAtTheEnd (23, true);
    leadByteAtTheEnd.fillWith ('x');
    static_cast<char*> (leadByteAtTheEnd.getData())[22] = (char) 0xf0;

    const juce::MemoryBlock none;
    return {
        { "a section size that wraps the chunk's size", sizeAndMagic (0x4000000000001000ull) },
        { "a section size of 64 KiB in a chunk of 23 bytes", sizeAndMagic (0x10000) },
        { "a section size one larger than what lies before it", withPrivateSection (none, treeSection ({ 0, 0 }), 3) },
        { "no room for the zero size before the section", sizeAndMagic (0) },
        { "a UTF-8 lead byte as the chunk's last byte", leadByteAtTheEnd },
        // The counts a ValueTree reader trusts: properties, array elements, binary bytes, children.
        { "a tree of 2^31 - 1 properties", withPrivateSection (none, treeSection ({ 4, 0xff, 0xff, 0xff, 0x7f })) },
        { "a property of 2^31 - 1 array elements",
          withPrivateSection (none, treeSection ({ 1, 1, 'B', 0, 1, 2, 7, 4, 0xff, 0xff, 0xff, 0x7f })) },
        { "a property of 2 GB of binary data",
          withPrivateSection (none, treeSection ({ 1, 1, 'B', 0, 4, 0xff, 0xff, 0xff, 0x7f, 8 })) },
        { "a tree of 2^31 - 1 children", withPrivateSection (none, treeSection ({ 0, 4, 0xff, 0xff, 0xff, 0x7f })) },
        { "children nested 400 000 deep", withPrivateSection (none, nestedTreeSection (400000)) },
    };
}

} // namespace velvra::test
