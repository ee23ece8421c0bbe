// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "titles/online_service.h"

namespace rondalin {
namespace {

// The module is loaded only from a plain file that nobody but us or root may change.
TEST(OnlineModuleFile, OnlyAPlainFileNobodyElseMayWriteIsTrusted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *name;
        mode_t mode;  // of a plain file, 0: no file at all
        bool trusted;
    };
    const Case cases[] = {
        {"read-only for others", 0644, true},
        {"ours alone", 0600, true},
        {"writable by its group", 0664, false},
        {"writable by anyone", 0646, false},
        {"missing", 0, false},
    };
    for (const Case &c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        if (c.mode != 0) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.close();
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        }
        EXPECT_EQ(trustedModuleFile(file), c.trusted) << c.name;
    }
    // Nor a folder, nor a link, whatever it points to.
    EXPECT_FALSE(trustedModuleFile(dir.path()));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("ours alone")), link));
    EXPECT_FALSE(trustedModuleFile(link));
}

}  // namespace
}  // namespace rondalin
