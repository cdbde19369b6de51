// The cost of the editor in a host's window, with OpenGL allowed and with it off: defaults, the
// engine running on an audio thread of its own at the pace of 48 kHz, the editor embedded in a
// top-level window the way the plug-in wrappers embed it. For each mode it prints the time from
// createEditor to the first frame on screen (read back from the X server), and the CPU time of
// every thread of the process but the audio thread (message thread, OpenGL renderer, Mesa's
// rasteriser threads, JUCE's timer thread) as a share of one core: editor closed, open and idle
// (a steady sine), open with a level that keeps the reduction curve moving, hidden by the host
// (its window unmapped) and minimised (when a window manager is there to minimise it: openbox is
// started if it is installed), with the time to the first frame once shown again.
// Run: scripts/with-xvfb build/bench/bench/velvra_editor_bench [opengl | software]
#include "../tests/WindowManagerAtoms.h"

#include "ConfigOption.h"
#include "SpecialFolders.h"
#include "VelvraAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{

using namespace velvra;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr auto settleTime = std::chrono::milliseconds (1000);
constexpr auto measureTime = std::chrono::milliseconds (3000);
constexpr auto frameDeadline = std::chrono::milliseconds (3000);

void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** Runs the message loop as a host's does: asleep until a message or an X event comes. */
void runMessageLoopFor (std::chrono::milliseconds duration)
{
    struct WakeUp : juce::Timer
    {
        explicit WakeUp (Clock::time_point t) : end (t) { timerCallback(); }
        // Timers may fire a little early: the loop is woken again until the end has passed.
        void timerCallback() override
        {
            startTimer (juce::jmax (1, (int) std::ceil (Milliseconds (end - Clock::now()).count())));
        }
        const Clock::time_point end;
    };

    const WakeUp wakeUp (Clock::now() + duration);
    while (Clock::now() < wakeUp.end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

int currentThreadId() { return (int) syscall (SYS_gettid); }

/** Plays a sine through the processor in real time, block by block. */
class AudioThread
{
public:
    explicit AudioThread (VelvraAudioProcessor& p) : processor (p), thread ([this] { run(); })
    {
        while (threadId.load() == 0)
            std::this_thread::yield();
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    int getThreadId() const { return threadId.load(); }
    /** A level that swells and fades twice a second, so that the reduction curve never settles. */
    void setMoving (bool shouldMove) { moving = shouldMove; }

private:
    void run()
    {
        threadId = currentThreadId();
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0, swell = 0.0;
        auto next = Clock::now();
        while (! stop)
        {
            swell += juce::MathConstants<double>::twoPi * 2.0 * blockSize / sampleRate;
            const float level = moving ? 0.5f * (0.6f + 0.4f * (float) std::sin (swell)) : 0.5f;
            for (int i = 0; i < blockSize; ++i, phase += juce::MathConstants<double>::twoPi * 4000.0 / sampleRate)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, level * (float) std::sin (phase));
            processor.processBlock (buffer, midi);
            next += std::chrono::microseconds ((long long) (1.0e6 * blockSize / sampleRate));
            std::this_thread::sleep_until (next);
        }
    }

    static constexpr int blockSize = 512;
    static constexpr double sampleRate = 48000.0;
    VelvraAudioProcessor& processor;
    std::atomic<bool> stop { false }, moving { false };
    std::atomic<int> threadId { 0 };
    std::thread thread;
};

/** The run time of every thread of this process, from the scheduler's per-thread accounts. */
struct ThreadTimes
{
    struct Entry
    {
        std::string name;
        double seconds = 0.0;
    };

    static ThreadTimes now()
    {
        ThreadTimes times;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        {
            std::ifstream schedstat (task.getChildFile ("schedstat").getFullPathName().toStdString());
            std::ifstream comm (task.getChildFile ("comm").getFullPathName().toStdString());
            double nanoseconds = 0.0;
            Entry entry;
            if (schedstat >> nanoseconds && std::getline (comm, entry.name))
            {
                entry.seconds = nanoseconds * 1.0e-9;
                times.threads[task.getFileName().getIntValue()] = entry;
            }
        }
        return times;
    }

    std::map<int, Entry> threads;
};

/** Shares of one core over an interval, in all and by thread name; the audio thread is left out.
    Mesa's rasteriser threads (llvmpipe-0, llvmpipe-1 ...) count as one. */
struct CpuShare
{
    double total = 0.0;
    std::map<std::string, double> byName;

    static CpuShare between (const ThreadTimes& before, const ThreadTimes& after, double wallSeconds, int audioThread)
    {
        CpuShare share;
        for (const auto& [id, entry] : after.threads)
        {
            if (id == audioThread)
                continue;

            const auto earlier = before.threads.find (id);
            const double used = entry.seconds - (earlier != before.threads.end() ? earlier->second.seconds : 0.0);
            const double percent = 100.0 * used / wallSeconds;
            share.total += percent;
            const auto name = id == getpid() ? std::string ("message")
                            : entry.name.rfind ("llvmpipe", 0) == 0 ? std::string ("llvmpipe") : entry.name;
            share.byName[name] += percent;
        }
        return share;
    }
};

CpuShare measureCpu (int audioThread)
{
    const auto before = ThreadTimes::now();
    const auto wallBefore = Clock::now();
    runMessageLoopFor (measureTime);
    const std::chrono::duration<double> wall = Clock::now() - wallBefore;
    return CpuShare::between (before, ThreadTimes::now(), wall.count(), audioThread);
}

/** A second connection to the X server that reads back what is on screen. */
class ScreenReader
{
public:
    ScreenReader() : display (XOpenDisplay (nullptr)) {}
    ~ScreenReader()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isViewable (::Window window) const
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    /** 0xRRGGBB, or nothing while the window is not on screen. */
    std::optional<juce::uint32> pixel (::Window window, juce::Point<int> at) const
    {
        if (! isViewable (window))
            return std::nullopt;

        XImage* image = XGetImage (display, window, at.x, at.y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return std::nullopt;

        const auto value = (juce::uint32) XGetPixel (image, 0, 0) & 0xffffffu;
        XDestroyImage (image);
        return value;
    }

    bool hasWindowManager() const
    {
        const Atom check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = None;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW, &type, &format,
                            &items, &remaining, &data);
        if (data != nullptr)
            XFree (data);
        return items > 0;
    }

private:
    Display* const display;
};

// Points of the backdrop, the graph above the reduction curve and the toolbar: a frame is on
// screen once all three show what the editor paints there.
constexpr std::array<juce::Point<int>, 3> probes { { { 100, 30 }, { 400, 90 }, { 600, 16 } } };

bool isClose (juce::uint32 shown, juce::Colour painted)
{
    const auto channel = [] (juce::uint32 rgb, int shift) { return (int) ((rgb >> shift) & 0xffu); };
    const auto expected = painted.getARGB();
    for (int shift : { 0, 8, 16 })
        if (std::abs (channel (shown, shift) - channel (expected, shift)) > 12)
            return false;
    return true;
}

/** What the probes read on screen over time, judged against the editor's own painting later. */
class FrameWatch
{
public:
    FrameWatch (const ScreenReader& s, ::Window w) : screen (s), window (w) {}

    /** Runs the message loop and reads the probes until the deadline. */
    void record (std::chrono::milliseconds duration)
    {
        start = Clock::now();
        const auto end = start + duration;
        while (Clock::now() < end)
        {
            dispatchPendingMessages();
            Sample sample { Clock::now(), {} };
            for (size_t i = 0; i < probes.size(); ++i)
                sample.shown[i] = screen.pixel (window, probes[i]);
            samples.push_back (sample);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    /** Milliseconds from the start of the recording to the first sample showing the frame. */
    std::optional<double> firstFrame (const juce::Image& painted) const
    {
        for (const auto& sample : samples)
        {
            bool all = true;
            for (size_t i = 0; i < probes.size(); ++i)
                all = all && sample.shown[i] && isClose (*sample.shown[i], painted.getPixelAt (probes[i].x, probes[i].y));
            if (all)
                return Milliseconds (sample.time - start).count();
        }
        return std::nullopt;
    }

private:
    struct Sample
    {
        Clock::time_point time;
        std::array<std::optional<juce::uint32>, probes.size()> shown;
    };

    const ScreenReader& screen;
    const ::Window window;
    Clock::time_point start;
    std::vector<Sample> samples;
};

/** The host's top-level window, into which the editor's own window is embedded. */
struct HostWindow : juce::Component
{
    explicit HostWindow (juce::Rectangle<int> bounds)
    {
        setOpaque (true);
        setBounds (bounds);
        addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasMinimiseButton);
        setVisible (true);
    }
    ~HostWindow() override { removeFromDesktop(); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

/** Waits, running the message loop, until the window is or is not on screen. */
bool waitUntilViewable (const ScreenReader& screen, ::Window window, bool viewable)
{
    const auto end = Clock::now() + frameDeadline;
    while (Clock::now() < end)
    {
        dispatchPendingMessages();
        if (screen.isViewable (window) == viewable)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return false;
}

void printShare (const char* what, const CpuShare& share, const char* goal)
{
    std::printf ("  %-22s %6.2f %% of a core%s\n", what, share.total, goal);
    juce::String threads;
    for (const auto& [name, percent] : share.byName)
        if (percent >= 0.05)
            threads << "  " << name << " " << juce::String (percent, 2);
    std::printf ("  %-22s %s\n", "", threads.toRawUTF8());
}

void printFrame (const char* what, std::optional<double> milliseconds, const char* goal)
{
    if (milliseconds)
        std::printf ("  %-22s %6.1f ms%s\n", what, *milliseconds, goal);
    else
        std::printf ("  %-22s no frame within %d ms\n", what, (int) frameDeadline.count());
}

void runMode (const ScreenReader& screen, bool openGl)
{
    VelvraAudioProcessor processor;
    HelpOpenedOption (processor.getConfigStore()).setValue (true);
    NoOpenGlOption (processor.getConfigStore()).setValue (! openGl);
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    AudioThread audio (processor);
    runMessageLoopFor (std::chrono::milliseconds (500));

    auto host = std::make_unique<HostWindow> (juce::Rectangle<int> (100, 100, 727, 400));
    const auto hostWindow = (::Window) (juce::pointer_sized_uint) host->getWindowHandle();
    waitUntilViewable (screen, hostWindow, true);

    // The host's own window is a JUCE window here, with JUCE's timers: its cost is not the editor's.
    std::printf ("OpenGL %s\n", openGl ? "allowed" : "off");
    printShare ("editor closed", measureCpu (audio.getThreadId()), "");

    const auto created = Clock::now();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->addToDesktop (0, host->getWindowHandle());
    editor->setVisible (true);
    const auto window = (::Window) (juce::pointer_sized_uint) editor->getWindowHandle();
    const double createdMs = Milliseconds (Clock::now() - created).count();

    FrameWatch opening (screen, window);
    opening.record (frameDeadline);
    const auto painted = editor->createComponentSnapshot (editor->getLocalBounds());
    const auto firstFrame = opening.firstFrame (painted);
    printFrame ("open to first frame", firstFrame ? std::optional (*firstFrame + createdMs) : std::nullopt,
                " (goal <= 150 ms)");

    runMessageLoopFor (settleTime);
    printShare ("open, idle", measureCpu (audio.getThreadId()), openGl ? " (goal <= 6 %)" : " (goal <= 4 %)");
    audio.setMoving (true);
    printShare ("open, level moving", measureCpu (audio.getThreadId()), "");
    audio.setMoving (false);
    runMessageLoopFor (settleTime);

    host->setVisible (false);
    waitUntilViewable (screen, window, false);
    runMessageLoopFor (settleTime);
    printShare ("hidden by the host", measureCpu (audio.getThreadId()), " (goal <= 1 %)");

    host->setVisible (true);
    FrameWatch reshown (screen, window);
    reshown.record (frameDeadline);
    printFrame ("shown again to frame", reshown.firstFrame (painted), "");

    if (screen.hasWindowManager())
    {
        runMessageLoopFor (settleTime);
        host->getPeer()->setMinimised (true);
        waitUntilViewable (screen, window, false);
        runMessageLoopFor (settleTime);
        printShare ("minimised", measureCpu (audio.getThreadId()), " (goal <= 1 %)");

        host->getPeer()->setMinimised (false);
        FrameWatch restored (screen, window);
        restored.record (frameDeadline);
        printFrame ("restored to frame", restored.firstFrame (painted), "");
    }
    else
    {
        std::printf ("  minimised              not measured: no window manager\n");
    }

    editor.reset();
    host.reset();
    processor.releaseResources();
}

/** openbox, when installed, so that the host's window can be minimised. */
std::unique_ptr<juce::ChildProcess> startWindowManager (const ScreenReader& screen)
{
    if (! juce::File ("/usr/bin/openbox").existsAsFile())
        return nullptr;

    auto manager = std::make_unique<juce::ChildProcess>();
    if (! manager->start (juce::StringArray { "/usr/bin/openbox", "--sm-disable" }, 0))
        return nullptr;

    const auto end = Clock::now() + std::chrono::seconds (5);
    while (! screen.hasWindowManager() && Clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    return manager;
}

} // namespace

int main (int argc, char** argv)
{
    // "opengl" or "software" runs one mode only, as for a profiler.
    const juce::String only = argc > 1 ? argv[1] : "";
    if (std::getenv ("DISPLAY") == nullptr)
    {
        std::fprintf (stderr, "needs an X server: run through scripts/with-xvfb\n");
        return 1;
    }
    velvra::test::createWindowManagerAtoms();
    const ScreenReader screen;
    auto windowManager = startWindowManager (screen);
    juce::ScopedJuceInitialiser_GUI gui;

    // Options and presets of a scratch folder, with the manual already opened.
    const auto scratch = juce::File::createTempFile ("velvra-editor-bench");
    const FolderRoots roots { scratch.getChildFile ("opt"), scratch.getChildFile ("Documents"), scratch.getChildFile ("tmp") };
    for (const auto& folder : { roots.commonApplicationData, roots.userDocuments, roots.temporary })
        folder.createDirectory();
    SpecialFolders::setRootsOverride (roots);

    for (const bool openGl : { true, false })
        if (only.isEmpty() || only == (openGl ? "opengl" : "software"))
            runMode (screen, openGl);

    SpecialFolders::setRootsOverride (std::nullopt);
    scratch.deleteRecursively();
    if (windowManager != nullptr)
        windowManager->kill();
    return 0;
}
