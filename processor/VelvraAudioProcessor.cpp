// The plug-in's audio processor and its factory.
#include "VelvraAudioProcessor.h"

#include "HostState.h"
#include "VelvraAudioProcessorEditor.h"

#include "VelvraModule.h"

#include <algorithm>

namespace velvra
{

namespace
{

constexpr const char* productName = "velvra";
constexpr const char* manufacturerName = "tarnwick";

// The longest frame of any sample rate, at the rate the tail is quoted for.
constexpr double tailLengthSeconds = longestFrameLength (defaultEngineConstants) / 44100.0;

constexpr juce::int32 nativePluginId = 0x6a636161;     // "jcaa"
constexpr juce::int32 audioSuitePluginId = 0x6a796161; // "jyaa"

std::unique_ptr<DspModule> makeVelvraModule (const EngineConstants& constants)
{
    return std::make_unique<VelvraModule> (constants);
}

// The record's depth range spread over the parameter's 0..1, in single precision.
float depthDecibels (const EngineConstants& k, float normalised) noexcept
{
    // Normalised 0 gives depthMinimumDb, 0.5 the midpoint of the two limits and 1 gives
    // depthMaximumDb.
    return (k.depthMaximumDb - k.depthMinimumDb) * normalised + k.depthMinimumDb;
}

bool isOn (const AudioParamChoiceSync& parameter) noexcept
{
    // Index 1 is the on choice; every other index counts as off.
    return parameter.getIndex() == 1;
}

} // namespace

VelvraAudioProcessor::VelvraAudioProcessor() : VelvraAudioProcessor (makeVelvraModule) {}

// Only the engine's factory is kept here. The engine itself waits for the first prepareToPlay,
// since it needs a sample rate, a block size and a channel count.
VelvraAudioProcessor::VelvraAudioProcessor (EngineFactory factory)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engineFactory (std::move (factory)),
      parameters (*this, *this)
{
    // Hosts and validators read the latency before they first prepare: that of the low rates.
    setLatencySamples (latencyForSampleRate (0.0));
    // This must come after the parameters are built, because the start-up preset sets each of
    // them. No engine exists yet, so changes that arrive in parameterChanged meanwhile are only
    // recorded.
    presetManager.initialisePresets();
}

VelvraAudioProcessor::~VelvraAudioProcessor()
{
    // JUCE's typeface cache is static, so this empties it for all instances in the same binary,
    // not just this one.
    juce::Typeface::clearTypefaceCache();
}

const juce::String VelvraAudioProcessor::getName() const
{
    return productName;
}

juce::String VelvraAudioProcessor::getProductName()
{
    return productName;
}

juce::String VelvraAudioProcessor::getManufacturerName()
{
    return manufacturerName;
}

// Depends on the rate alone, so the constructor can ask for it before any engine exists.
int VelvraAudioProcessor::latencyForSampleRate (double rate) noexcept
{
    return frameLengthAt (defaultEngineConstants, rate);
}

// The first call builds and publishes the engine. Later calls prepare that same object again, so
// the pointer other threads load stays valid for the processor's lifetime.
void VelvraAudioProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    const auto* input = getBus (true, 0);
    // A missing or disabled input bus counts as 0 channels, and drive then leaves every block
    // untouched.
    const int channels = input != nullptr && input->isEnabled() ? input->getCurrentLayout().size() : 0;

    // The rate and block size are stored before createEngine runs, because it reads them from
    // these members.
    sampleRate = newSampleRate;
    blockSize = maximumBlockSize;
    // The exchange returns the previous count, so the change message goes out only when the count
    // really differs.
    if (channelCount.exchange (channels, std::memory_order_relaxed) != channels)
        channelCountChanges.sendChangeMessage();
    // Room for two lanes, allocated here so that drive never allocates: a block size of 512 gives
    // 1024 samples, the second lane starting at 512. The minimum of 1 matches the piece length in
    // drive, even for a block size of 0.
    pieceSamples.assign (2 * (size_t) juce::jmax (1, blockSize), 0.0);
    setLatencySamples (latencyForSampleRate (sampleRate));

    if (ownedEngine != nullptr)
    {
        ownedEngine->prepare (sampleRate, blockSize, channels);
        return;
    }

    auto fresh = createEngine();
    // Preparing again applies the oversampling and resolution choices just handed over.
    fresh->prepare (sampleRate, blockSize, channels);
    publish (std::move (fresh));
}

// The new engine stays private to this thread until publish, so other threads go on recording
// their changes in pendingChanges while it is being filled.
std::unique_ptr<DspModule> VelvraAudioProcessor::createEngine()
{
    auto fresh = engineFactory (engineConstants);
    fresh->prepare (sampleRate, blockSize, getNumChannels());

    // Every change made so far is covered by the values read below; the exchange also makes
    // the values stored by those changes visible here.
    pendingChanges.exchange (0);
    for (auto* parameter : parameters.declaredOrder())
        forwardToEngine (*fresh, *parameter);
    return fresh;
}

// The pointer is stored before the pending changes are collected, while parameterChanged sets its
// bit before it looks at the pointer again. Whichever way the two interleave, at least one side
// sees the other, so no change made during the first prepare is lost.
void VelvraAudioProcessor::publish (std::unique_ptr<DspModule> preparedEngine)
{
    ownedEngine = std::move (preparedEngine);
    engine.store (ownedEngine.get());
    applyPendingChanges (*ownedEngine);
}

void VelvraAudioProcessor::applyPendingChanges (DspModule& target)
{
    // Taking the whole mask in one exchange means each recorded bit is handled by one thread only,
    // even if publish and parameterChanged arrive here together.
    auto pending = pendingChanges.exchange (0);
    const auto& all = getParameters();
    // Bit n stands for the parameter with index n: a mask of binary 101 forwards parameters 0 and
    // 2 and then stops.
    for (int index = 0; pending != 0; ++index, pending >>= 1)
    {
        if ((pending & 1u) == 0)
            continue;

        // The setting thread may change the value again and forward it itself while this one
        // forwards: repeat until the value forwarded is the one still held, so an older value
        // cannot land after a newer one.
        const auto& parameter = *all[index];
        for (auto before = parameter.getValue();; before = parameter.getValue())
        {
            // If the value moves from 0.2 to 0.6 during this call, the comparison below fails and
            // the loop goes round again with 0.6.
            forwardToEngine (target, parameter);
            if (parameter.getValue() == before)
                break;
        }
    }
}

void VelvraAudioProcessor::parameterChanged (juce::AudioProcessorParameter* parameter, bool)
{
    if (auto* current = engine.load())
    {
        forwardToEngine (*current, *parameter);
        return;
    }

    // No engine yet: record the change, then look again, because the first prepare may have
    // published the engine and collected the pending changes in the meantime.
    const int index = parameter->getParameterIndex();
    // The bound also protects the shift below, which is defined only for indices under 32, so
    // numParameters must not grow beyond 32.
    if (index < 0 || index >= VelvraParameters::numParameters)
        return;
    pendingChanges.fetch_or (1u << index);
    if (auto* current = engine.load())
        applyPendingChanges (*current);
}

void VelvraAudioProcessor::syncAllParameters()
{
    for (auto* parameter : parameters.declaredOrder())
        parameterChanged (parameter, false);
}

// Finds the parameter by address and reads its value at the moment of forwarding; no value is
// passed in. That is why forwarding again, as applyPendingChanges does, delivers the newest value.
void VelvraAudioProcessor::forwardToEngine (DspModule& target, const juce::AudioProcessorParameter& p) const
{
    const auto& q = parameters;
    const auto normalised = [&p] { return (double) p.getValue(); };

    if (&p == q.depth)
        target.setDepth ((double) depthDecibels (engineConstants, q.depth->getValue()));
    else if (&p == q.selectivity)
        target.setSelectivity (normalised());
    else if (&p == q.sharpness)
        target.setSharpness (normalised());
    else if (&p == q.stereoLink)
        target.setStereoLink (normalised());
    else if (&p == q.trim)
        target.setTrim ((double) q.trim->getRealValue());
    else if (&p == q.wet)
        target.setMix (normalised());
    else if (&p == q.delta)
        target.setDelta (isOn (*q.delta));
    else if (&p == q.bypass)
        target.setBypass (isOn (*q.bypass));
    else if (&p == q.resolution)
        target.setResolution (q.resolution->getIndex());
    else if (&p == q.oversample)
        target.setOversampling (q.oversample->getIndex());
    else
    {
        // A band that does not own the parameter falls through to continue; the first match
        // returns. A parameter found nowhere is ignored.
        for (int band = 0; band < VelvraParameters::numBands; ++band)
        {
            const auto b = (size_t) band;
            if (&p == q.bandFrequency[b])
                target.setBandFrequency (band, (double) q.bandFrequency[b]->getRealValue());
            else if (&p == q.bandWidth[b])
                target.setBandWidth (band, (double) q.bandWidth[b]->getRealValue());
            else if (&p == q.bandSensitivity[b])
                target.setBandSensitivity (band, (double) q.bandSensitivity[b]->getRealValue());
            else if (&p == q.bandEnabled[b])
                target.setBandEnabled (band, isOn (*q.bandEnabled[b]));
            else
                continue;
            return;
        }
    }
}

// The engine is kept, and the next prepareToPlay prepares it again.
void VelvraAudioProcessor::releaseResources() {}

void VelvraAudioProcessor::reset()
{
    if (auto* current = getEngine())
        current->reset();
}

void VelvraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    drive<false> (buffer);
}

void VelvraAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    drive<true> (buffer);
}

// Host bypass does not skip the engine: the audio still runs through it, with the flag passed
// along for each piece.
template <bool hostBypassed>
void VelvraAudioProcessor::drive (juce::AudioBuffer<float>& buffer) noexcept
{
    auto* current = getEngine();
    if (current == nullptr)
        return;

    // Called once per host block, before the layout check, however many pieces follow.
    current->beginBlock();

    // The engine holds the channels it was prepared for; any other block passes unchanged.
    const int channels = getTotalNumInputChannels();
    // The upper limit of 2 matches the two lanes below.
    if (channels != getNumChannels() || channels < 1 || channels > 2 || buffer.getNumChannels() < channels)
        return;

    // A block longer than the prepared maximum is driven in pieces the engine was sized for.
    const int piece = juce::jmax (1, blockSize);
    double* lanes[2] = { pieceSamples.data(), pieceSamples.data() + piece };
    const int total = buffer.getNumSamples();
    for (int start = 0; start < total; start += piece)
    {
        // With a piece of 512, a block of 1200 samples is driven as 512, 512 and 176.
        const int n = juce::jmin (piece, total - start);
        for (int ch = 0; ch < channels; ++ch)
            std::copy_n (buffer.getReadPointer (ch, start), n, lanes[ch]);
        // The engine works in place: the lanes hold its input before the call and its output after
        // it.
        current->processBlock (lanes, channels, n, hostBypassed);
        for (int ch = 0; ch < channels; ++ch)
            std::transform (lanes[ch], lanes[ch] + n, buffer.getWritePointer (ch, start),
                            [] (double x) { return (float) x; });
    }
}

double VelvraAudioProcessor::getTailLengthSeconds() const
{
    return tailLengthSeconds;
}

bool VelvraAudioProcessor::acceptsMidi() const { return false; }
bool VelvraAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* VelvraAudioProcessor::createEditor()
{
    return new VelvraAudioProcessorEditor (*this);
}

bool VelvraAudioProcessor::hasEditor() const { return true; }

int VelvraAudioProcessor::getNumPrograms() { return 1; }
int VelvraAudioProcessor::getCurrentProgram() { return 0; }
void VelvraAudioProcessor::setCurrentProgram (int) {}
const juce::String VelvraAudioProcessor::getProgramName (int) { return {}; }
void VelvraAudioProcessor::changeProgramName (int, const juce::String&) {}

void VelvraAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    HostState::getStateInformation (*this, presetManager, destination);
}

void VelvraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    HostState::setStateInformation (*this, presetManager, data, sizeInBytes);
}

juce::int32 VelvraAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInput,
                                                                  const juce::AudioChannelSet& mainOutput,
                                                                  bool forAudioSuite) const
{
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto base = forAudioSuite ? audioSuitePluginId : nativePluginId;
    // Only stereo in and out gets the second id, 0x6a636162 for the native type; every other
    // layout keeps the base id.
    return mainInput == stereo && mainOutput == stereo ? base + 1 : base;
}

bool VelvraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    // Mono to mono and stereo to stereo pass; mono to stereo is refused.
    return layouts.getMainInputChannelSet() == output;
}

} // namespace velvra

// The factory JUCE's format wrappers call for every new plug-in instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new velvra::VelvraAudioProcessor();
}
