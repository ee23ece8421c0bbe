// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "device/drives/cdio_drive.h"
#include "files/private_folder.h"
#include "disc_image_writer.h"
#include "environment_guard.h"

using namespace rondalin;
using rondalin::testing::EnvironmentGuard;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::set<std::string> entriesOf(const fs::path &folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

QString designationOf(const fs::path &path)
{
    return QString::fromStdString(path.string());
}

// A two-track image in `folder`.
fs::path goodImage(const fs::path &folder)
{
    DiscImageLayout disc;
    disc.tracks = {{150, false}, {75, false}};
    const fs::path cue = folder / "good.cue";
    EXPECT_TRUE(writeDiscImage(cue, disc));
    return cue;
}

fs::path makeFolder(const fs::path &path, mode_t mode)
{
    fs::create_directory(path);
    ::chmod(path.c_str(), mode);
    return path;
}

}  // namespace

// The runtime folder is taken only when it is ours and closed to everyone else, whatever its
// name holds; otherwise, and when the temporary folder is no better, the system's /tmp is, and
// the image opens all the same. Nothing is ever left in a folder that was turned down.
TEST(PrivateFolder, RuntimeFolderIsTakenOnlyWhenOursAndClosed)
{
    EnvironmentGuard runtimeGuard("XDG_RUNTIME_DIR");
    EnvironmentGuard tempGuard("TMPDIR");
    QTemporaryDir root;
    const fs::path at(root.path().toStdString());
    const fs::path cue = goodImage(at);
    const fs::path shared = makeFolder(at / "shared", 0777);
    qputenv("TMPDIR", QByteArray::fromStdString(shared.string()));

    struct Case {
        const char *name;
        fs::path folder;
        bool taken;
    };
    std::vector<Case> cases = {
        {"ours, 0700", makeFolder(at / "runtime", 0700), true},
        {"a name with a quote", makeFolder(at / "run\"time", 0700), true},
        {"a name with a newline", makeFolder(at / "run\ntime", 0700), true},
        {"a name with a carriage return", makeFolder(at / "run\rtime", 0700), true},
        {"a name with Latin-1 bytes", makeFolder(at / "r\xE9pertoire", 0700), true},
        {"readable by others", makeFolder(at / "open", 0755), false},
        {"writable by everyone", makeFolder(at / "everyone", 0777), false},
        {"sticky and shared", makeFolder(at / "sticky", 01777), false},
        {"not a folder", at / "good.cue", false},
        {"missing", at / "missing", false},
    };
    fs::create_directory_symlink(at / "runtime", at / "runtime-link");
    cases.push_back({"a link to ours", at / "runtime-link", true});
    if (::geteuid() == 0) {
        const fs::path foreign = makeFolder(at / "foreign", 0700);
        ASSERT_EQ(::chown(foreign.c_str(), kNobody, kNobody), 0);
        cases.push_back({"another user's", foreign, false});
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(c.folder.string()));
        const auto before = entriesOf(c.folder);
        {
            auto folder = PrivateFolder::create();
            ASSERT_TRUE(folder);
            EXPECT_EQ(entriesOf(c.folder).size(), before.size() + (c.taken ? 1 : 0));
            EXPECT_TRUE(folder->writeFile("a", "text"));
            EXPECT_FALSE(folder->writeFile("a", "again"));
            EXPECT_EQ(readFile(folder->pathOf("a")), "text");
            EXPECT_TRUE(folder->holdsWhatWasMade());
        }
        EXPECT_EQ(entriesOf(c.folder), before);

        const auto drive = CdioDrive::open(designationOf(cue));
        ASSERT_TRUE(drive);
        ASSERT_TRUE(drive->readToc());
        EXPECT_EQ(drive->readToc()->tracks.size(), 2u);
        EXPECT_EQ(entriesOf(c.folder), before);
    }
    EXPECT_TRUE(entriesOf(shared).empty());
    // QTemporaryDir cannot remove a name that is not UTF-8.
    fs::remove(at / "r\xE9pertoire");
}

// Another party that owns the runtime folder moves every folder the player makes there away
// as soon as it appears and puts one of its own in its place: a folder holding a sheet of its
// choosing, or a link to a folder it wants written into. The player goes on reloading the
// image meanwhile: every open reads the image's own table, nothing is written into what was
// put in place, and the folders moved away are left empty.
TEST(PrivateFolder, AFolderSwapperNeitherRedirectsWritesNorChangesWhatLibcdioReads)
{
    EnvironmentGuard runtimeGuard("XDG_RUNTIME_DIR");
    QTemporaryDir root;
    const fs::path at(root.path().toStdString());
    const fs::path cue = goodImage(at);
    const fs::path runtime = makeFolder(at / "runtime", 0700);
    const fs::path victim = makeFolder(at / "victim", 0755);
    const fs::path moved = makeFolder(at / "moved", 0700);
    const fs::path staging = makeFolder(at / "staging", 0700);
    const fs::path decoyBin = at / "decoy.bin";
    writeFile(decoyBin, std::string(400 * 2352, '\x11'));
    const std::string decoySheet = "FILE \"" + decoyBin.string()
        + "\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  INDEX 01 00:01:00\n"
          " TRACK 03 AUDIO\n  INDEX 01 00:02:00\n";
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));

    std::set<std::string> planted;  // written by the attacker's thread only until it is joined
    std::atomic<int> swaps{0};
    std::jthread attacker([&](std::stop_token stop) {
        int n = 0;
        while (!stop.stop_requested()) {
            DIR *listing = ::opendir(runtime.c_str());
            if (!listing)
                continue;
            while (const dirent *entry = ::readdir(listing)) {
                const std::string name = entry->d_name;
                if (!name.starts_with("rondalin-") || planted.count(name))
                    continue;
                if (::rename((runtime / name).c_str(), (moved / std::to_string(n)).c_str()) != 0)
                    continue;
                // What takes its place appears whole, at once.
                if (n % 2 == 0) {
                    const fs::path fake = staging / std::to_string(n);
                    fs::create_directory(fake);
                    ::chmod(fake.c_str(), 0755);
                    writeFile(fake / "image.cue", decoySheet);
                    fs::create_symlink(decoyBin, fake / "image.bin");
                    ::rename(fake.c_str(), (runtime / name).c_str());
                } else {
                    // A name already taken keeps what stands there; the race goes on either way.
                    [[maybe_unused]] const int linked = ::symlink(victim.c_str(), (runtime / name).c_str());
                }
                planted.insert(name);
                ++n;
                ++swaps;
            }
            ::closedir(listing);
        }
    });

    constexpr int kReloads = 200;
    int opened = 0;
    for (int i = 0; i < kReloads; ++i) {
        const auto drive = CdioDrive::open(designationOf(cue));
        if (!drive)
            continue;
        ++opened;
        const auto toc = drive->readToc();
        ASSERT_TRUE(toc);
        ASSERT_EQ(toc->tracks.size(), 2u);
        EXPECT_EQ(toc->tracks[1].startLsn, 150);
        EXPECT_EQ(toc->leadOutLsn, 225);
    }
    attacker.request_stop();
    attacker.join();

    ASSERT_GT(swaps.load(), 0) << "the attacker never got a folder to swap";
    // A folder caught between its making and its opening is not ours (it is not 0700, or it
    // is a link) and another is made, so no swap ever turns an open away; one that made
    // libcdio read the attacker's sheet would, as that sheet's table is not the image's.
    EXPECT_EQ(opened, kReloads);
    EXPECT_TRUE(entriesOf(victim).empty());
    for (const std::string &name : planted) {
        const fs::path fake = runtime / name;
        if (fs::is_symlink(fake))
            continue;
        EXPECT_EQ(entriesOf(fake), (std::set<std::string>{"image.bin", "image.cue"})) << name;
        EXPECT_EQ(readFile(fake / "image.cue"), decoySheet) << name;
    }
    for (const auto &ours : fs::directory_iterator(moved))
        EXPECT_TRUE(entriesOf(ours.path()).empty()) << ours.path();
    EXPECT_EQ(readFile(decoyBin), std::string(400 * 2352, '\x11'));
    std::cout << "[ figures  ] " << swaps.load() << " folders swapped in " << kReloads << " reloads; " << opened
              << " opened, " << kReloads - opened << " refused\n";
}
