// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "device/drives/cdio_drive.h"

namespace rondalin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSectorBytes = 2352;

class Folder {
public:
    fs::path path(const std::string &name) const { return fs::path(m_dir.path().toStdString()) / name; }

    fs::path write(const std::string &name, std::string_view content) const
    {
        const fs::path file = path(name);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return file;
    }

private:
    QTemporaryDir m_dir;
};

QString designationOf(const fs::path &path)
{
    return QString::fromStdString(path.string());
}

// Why a designation opens nothing names the check it failed, so that the user learns what to
// mend; whatever opens has no reason to tell.
TEST(OpenRefusal, NamesTheCheckADesignationFailed)
{
    Folder folder;
    const std::string twoSeconds(150 * kSectorBytes, '\0');
    folder.write("good.bin", twoSeconds);
    folder.write("good.cue", "FILE \"good.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    folder.write("short.bin", std::string(kSectorBytes, '\0'));
    folder.write("short.cue", "FILE \"short.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                              "  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n");
    folder.write("gap.bin", twoSeconds);
    folder.write("gap.cue", "FILE \"gap.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
    folder.write("other.bin", twoSeconds);
    folder.write("named.bin", twoSeconds);
    folder.write("named.cue", "FILE \"other.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    folder.write("lonely.cue", "FILE \"lonely.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    folder.write("disc.nrg", twoSeconds);
    folder.write("disc.iso", twoSeconds);
    fs::create_directory(folder.path("folder.cue"));

    struct Case {
        const char *name;
        fs::path designation;
        ReasonKind kind;
        ImageCheck check;
    };
    const Case cases[] = {
        {"nothing there", folder.path("sr9"), ReasonKind::NoDrive, ImageCheck::None},
        {"a sheet that is a folder", folder.path("folder.cue"), ReasonKind::ImageRefused, ImageCheck::SheetUnreadable},
        {"no sheet at all", folder.path("missing.cue"), ReasonKind::ImageRefused, ImageCheck::SheetUnreadable},
        {"tracks that do not start at 01", folder.path("gap.cue"), ReasonKind::ImageRefused, ImageCheck::SheetMalformed},
        {"no bin beside the sheet", folder.path("lonely.cue"), ReasonKind::ImageRefused, ImageCheck::BinUnreadable},
        {"a bin whose sheet names another", folder.path("named.bin"), ReasonKind::ImageRefused, ImageCheck::BinNotNamed},
        {"a bin shorter than its tracks", folder.path("short.cue"), ReasonKind::ImageRefused, ImageCheck::BinTooShort},
        {"a Nero image", folder.path("disc.nrg"), ReasonKind::ImageRefused, ImageCheck::NeroImage},
        {"neither a drive nor an image", folder.path("disc.iso"), ReasonKind::ImageRefused, ImageCheck::NotAnImage},
    };
    for (const Case &c : cases) {
        const PlayerReason reason = CdioDrive::whyNotOpened(designationOf(c.designation));
        EXPECT_EQ(reason.kind, c.kind) << c.name;
        EXPECT_EQ(reason.check, c.check) << c.name;
        EXPECT_EQ(reason.drive, designationOf(c.designation)) << c.name;
        EXPECT_FALSE(CdioDrive::open(designationOf(c.designation))) << c.name;
    }
    EXPECT_TRUE(CdioDrive::open(designationOf(folder.path("good.cue"))));
    EXPECT_EQ(CdioDrive::whyNotOpened(QString()).kind, ReasonKind::NoDrive);
}

// A node the user may not read names the group that may, when joining it would help: a canary
// file of the test's own stands for the device node, owned by a group of the system's.
TEST(OpenRefusal, APermissionRefusalNamesTheGroupThatMayRead)
{
    Folder folder;
    const fs::path canary = folder.write("canary", "");
    const struct group *cdrom = ::getgrnam("cdrom");
    const struct group *some = cdrom ? cdrom : ::getgrnam("nogroup");
    if (!some || some->gr_gid == 0)
        GTEST_SKIP() << "no group other than root's to own the canary";
    const std::string groupName = some->gr_name;
    ASSERT_EQ(::chown(canary.c_str(), static_cast<uid_t>(-1), some->gr_gid), 0);

    struct Case {
        const char *name;
        mode_t mode;
        gid_t group;
        const char *expected;  // the group named, or empty
    };
    const Case cases[] = {
        {"readable by its group", 0660, some->gr_gid, groupName.c_str()},
        {"closed to everyone", 0000, some->gr_gid, ""},
        {"owned by root's group", 0660, 0, ""},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(::chown(canary.c_str(), static_cast<uid_t>(-1), c.group), 0) << c.name;
        ASSERT_EQ(::chmod(canary.c_str(), c.mode), 0) << c.name;
        struct stat node {};
        ASSERT_EQ(::stat(canary.c_str(), &node), 0) << c.name;
        const PlayerReason reason = permissionReason(designationOf(canary), node);
        EXPECT_EQ(reason.kind, ReasonKind::NoPermission) << c.name;
        EXPECT_EQ(reason.group, QString::fromLatin1(c.expected)) << c.name;
        EXPECT_EQ(reason.drive, designationOf(canary)) << c.name;
    }
    const PlayerReason named = permissionReason(QStringLiteral("/dev/sr0"), [&] {
        struct stat node {};
        node.st_mode = S_IFBLK | 0660;
        node.st_gid = some->gr_gid;
        return node;
    }());
    EXPECT_NE(reasonWords(named).sentence.indexOf(QStringLiteral("add yourself to the %1 group").arg(QString::fromStdString(groupName))), -1)
        << reasonWords(named).sentence.toStdString();
}

}  // namespace
}  // namespace rondalin
