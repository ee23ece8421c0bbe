// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online_service.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QStringList>

#ifndef RONDALIN_ONLINE_MODULE_DIR
#define RONDALIN_ONLINE_MODULE_DIR "../lib/rondalin"
#endif

namespace rondalin {

namespace {

struct Loaded {
    bool tried = false;
    OnlineService *service = nullptr;
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

// Where the module is looked for, beside the program: where the package puts it (relative to
// the program's folder, so that any prefix works), then the program's own folder, as in the
// build tree.
QStringList moduleFiles()
{
    const QString here = QCoreApplication::applicationDirPath();
    if (here.isEmpty())
        return {};
    const QString name = QString::fromLatin1(kOnlineModuleName);
    return {here + QStringLiteral("/" RONDALIN_ONLINE_MODULE_DIR "/") + name, here + QLatin1Char('/') + name};
}

OnlineService *load()
{
    for (const QString &file : moduleFiles()) {
        if (!trustedModuleFile(file))
            continue;
        // Never unloaded: what it made may live until the program ends.
        static QLibrary library;
        library.setFileName(file);
        if (!library.load())
            continue;
        const auto entry = reinterpret_cast<OnlineServiceEntry>(library.resolve(kOnlineServiceEntry));
        if (OnlineService *service = entry ? entry() : nullptr)
            return service;
        library.unload();
    }
    return nullptr;
}

}  // namespace

bool trustedModuleFile(const QString &file)
{
    struct stat status {};
    if (file.isEmpty() || ::lstat(QFile::encodeName(file).constData(), &status) != 0)
        return false;
    return S_ISREG(status.st_mode) && (status.st_uid == ::geteuid() || status.st_uid == 0)
        && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

OnlineService *onlineService()
{
    Loaded &state = loaded();
    if (!state.tried) {
        state.tried = true;
        state.service = load();
    }
    return state.service;
}

void provideOnlineService(OnlineService *service)
{
    loaded() = Loaded{true, service};
}

}  // namespace rondalin
