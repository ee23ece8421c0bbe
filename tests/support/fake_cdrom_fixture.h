// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "disc_image_writer.h"
#include "support/fake_cdrom_control.h"

namespace rondalin::test {

// A test on the simulated drive: it runs only in a process the simulation is preloaded into
// (the FakeCdrom.Drive ctest entry) and is skipped elsewhere. Holds the drive's control and a
// folder for the disc images the test writes.
class FakeCdromTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (auto control = FakeCdromControl::forThisProcess())
            m_control.emplace(std::move(*control));
        if (!m_control)
            GTEST_SKIP() << "needs the simulated drive preloaded (the FakeCdrom.Drive ctest entry)";
    }

    // Writes the image `name`.cue (and its bin) of `disc` into the test's folder.
    std::filesystem::path writeDisc(const std::string &name, const DiscImageLayout &disc,
                                    const CueDiscText &text = {}) const
    {
        const std::filesystem::path cue = std::filesystem::path(m_dir.path().toStdString()) / (name + ".cue");
        EXPECT_TRUE(writeDiscImage(cue, disc, text));
        return cue;
    }

    std::optional<FakeCdromControl> m_control;
    QTemporaryDir m_dir;
};

}  // namespace rondalin::test
