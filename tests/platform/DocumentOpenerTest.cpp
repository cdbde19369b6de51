// Documents and addresses reach the desktop's opener as one argument, without a shell.
#include "DocumentOpener.h"
#include "TemporaryFolder.h"
#include "../WaitFor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>

namespace velvra
{
namespace
{

class DocumentOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stands in for xdg-open: records how many arguments it got and the first one.
        opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" + record.getFullPathName() + ".part\"\n"
                                "mv \"" + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                                false, false, "\n");
        opener.setExecutePermission (true);
    }

    // The opener runs detached, so its record appears some time after open() returns.
    juce::String waitForRecord() const
    {
        test::waitFor ([this] { return record.existsAsFile(); }, [] { juce::Thread::sleep (10); });
        return record.loadFileAsString();
    }

    test::TemporaryFolder temp;
    juce::File opener = temp / "fake-opener";
    juce::File record = temp / "record";
    juce::File injected = temp / "injected";
};

TEST_F (DocumentOpenerTest, PassesTheTargetAsOneArgumentAndNeverRunsIt)
{
    // An executable document with shell syntax in its name: neither may run.
    const auto document = temp / "manual $(touch injected); touch injected.pdf";
    document.replaceWithText ("#!/bin/sh\ntouch \"" + injected.getFullPathName() + "\"\n", false, false, "\n");
    document.setExecutePermission (true);

    const juce::String targets[] = { document.getFullPathName(),
                                     "https://example.org/?a=1&b=$(touch " + injected.getFullPathName() + ")" };

    for (const auto& target : targets)
    {
        SCOPED_TRACE (target);
        record.deleteFile();
        ASSERT_TRUE (DocumentOpener::open (target, opener.getFullPathName()));
        EXPECT_EQ (waitForRecord(), "1\n" + target);
        EXPECT_FALSE (injected.exists());

        // No child is left behind for the host to reap.
        errno = 0;
        EXPECT_EQ (::waitpid (-1, nullptr, WNOHANG), -1);
        EXPECT_EQ (errno, ECHILD);
    }
}

TEST_F (DocumentOpenerTest, RefusesWhatItCannotHandOverSafely)
{
    EXPECT_FALSE (DocumentOpener::open ({}, opener.getFullPathName()));
    EXPECT_FALSE (DocumentOpener::open ("--help", opener.getFullPathName()));
    EXPECT_FALSE (DocumentOpener::open ("/tmp/x.pdf", (temp / "no-such-opener").getFullPathName()));
    EXPECT_FALSE (DocumentOpener::open ("/tmp/x.pdf", "velvra-no-such-opener-on-path"));
}

} // namespace
} // namespace velvra
