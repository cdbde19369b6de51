// The VST 2.4 structs that JUCE's wrapper and host exchange with the other side have the sizes
// and field offsets VST 2.4 hosts use, on 64- and 32-bit builds alike. A struct smaller than the
// host's lets JUCE write past it (the pin properties' short label) or read past the host's (the
// time info's SMPTE fields), so this file fails to compile when the generated headers drift.
#include "HostedPlugin.h"

#include <cstddef>

namespace
{

constexpr std::size_t bits (std::size_t on64, std::size_t on32) { return sizeof (void*) == 8 ? on64 : on32; }

static_assert (sizeof (Vst2::AEffect) == bits (192, 144));
static_assert (offsetof (Vst2::AEffect, dispatcher) == bits (8, 4));
static_assert (offsetof (Vst2::AEffect, numPrograms) == bits (40, 20));
static_assert (offsetof (Vst2::AEffect, flags) == bits (56, 36));
static_assert (sizeof (Vst2::AEffect::flags) == 4);
static_assert (offsetof (Vst2::AEffect, resvd1) == bits (64, 40));
static_assert (offsetof (Vst2::AEffect, initialDelay) == bits (80, 48));
static_assert (offsetof (Vst2::AEffect, object) == bits (96, 64));
static_assert (offsetof (Vst2::AEffect, uniqueID) == bits (112, 72));
static_assert (offsetof (Vst2::AEffect, version) == bits (116, 76));
static_assert (offsetof (Vst2::AEffect, processReplacing) == bits (120, 80));
static_assert (offsetof (Vst2::AEffect, processDoubleReplacing) == bits (128, 84));

static_assert (sizeof (Vst2::ERect) == 8);
static_assert (offsetof (Vst2::ERect, right) == 6);

static_assert (sizeof (Vst2::VstPinProperties) == 128);
static_assert (offsetof (Vst2::VstPinProperties, flags) == 64);
static_assert (offsetof (Vst2::VstPinProperties, arrangementType) == 68);
static_assert (offsetof (Vst2::VstPinProperties, shortLabel) == 72);

static_assert (sizeof (Vst2::VstSpeakerProperties) == 112);
static_assert (offsetof (Vst2::VstSpeakerProperties, name) == 16);
static_assert (offsetof (Vst2::VstSpeakerProperties, type) == 80);
static_assert (sizeof (Vst2::VstSpeakerArrangement) == 8 + 8 * sizeof (Vst2::VstSpeakerProperties));
static_assert (offsetof (Vst2::VstSpeakerArrangement, speakers) == 8);

static_assert (sizeof (Vst2::VstTimeInfo) == 88);
static_assert (offsetof (Vst2::VstTimeInfo, timeSigNumerator) == 64);
static_assert (offsetof (Vst2::VstTimeInfo, smpteOffset) == 72);
static_assert (offsetof (Vst2::VstTimeInfo, smpteFrameRate) == 76);
static_assert (offsetof (Vst2::VstTimeInfo, samplesToNextClock) == 80);
static_assert (offsetof (Vst2::VstTimeInfo, flags) == 84);

static_assert (sizeof (Vst2::VstEvent) == 32);
static_assert (sizeof (Vst2::VstMidiEvent) == 32);
static_assert (offsetof (Vst2::VstMidiEvent, deltaFrames) == 8);
static_assert (offsetof (Vst2::VstMidiEvent, noteLength) == 16);
static_assert (offsetof (Vst2::VstMidiEvent, noteOffset) == 20);
static_assert (offsetof (Vst2::VstMidiEvent, midiData) == 24);
static_assert (offsetof (Vst2::VstMidiEvent, detune) == 28);
static_assert (offsetof (Vst2::VstMidiEvent, noteOffVelocity) == 29);
static_assert (sizeof (Vst2::VstMidiSysexEvent) == bits (48, 32));
static_assert (offsetof (Vst2::VstMidiSysexEvent, dumpBytes) == 16);
static_assert (sizeof (Vst2::VstMidiSysexEvent::dumpBytes) == 4);
static_assert (offsetof (Vst2::VstMidiSysexEvent, sysexDump) == bits (32, 24));
// Hosts declare two event pointers and size the block for the rest; JUCE sizes its own blocks,
// so only where the pointers start matters.
static_assert (offsetof (Vst2::VstEvents, events) == bits (16, 8));

} // namespace
