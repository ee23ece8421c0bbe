// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online_options.h"

#include <QString>

#ifndef RONDALIN_VERSION
#define RONDALIN_VERSION "0"
#endif
#ifndef RONDALIN_CONTACT
#define RONDALIN_CONTACT "https://github.com/rondalin/rondalin"
#endif

namespace rondalin {

namespace {

const QUrl kDefaultBase(QStringLiteral("https://musicbrainz.org/ws/2/"));
const QUrl kArchive(QStringLiteral("https://coverartarchive.org/"));

bool isPlainWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1StringView("http") || url.scheme() == QLatin1StringView("https"))
        && !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

// An address from the environment is taken only when it is a plain http or https address.
QUrl baseFromEnvironment()
{
    const QString given = qEnvironmentVariable("RONDALIN_MUSICBRAINZ_URL");
    if (given.isEmpty())
        return kDefaultBase;
    QUrl url(given, QUrl::StrictMode);
    if (!isPlainWebAddress(url))
        return kDefaultBase;
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

QUrl coverBaseFromEnvironment(const QUrl &musicBrainz)
{
    QUrl url(qEnvironmentVariable("RONDALIN_COVER_ART_URL"), QUrl::StrictMode);
    if (!isPlainWebAddress(url))
        return musicBrainz.host() == QLatin1StringView("musicbrainz.org") ? kArchive : QUrl();
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

}  // namespace

MusicBrainzOptions MusicBrainzOptions::fromEnvironment()
{
    MusicBrainzOptions options;
    options.base = baseFromEnvironment();
    options.userAgent = QByteArrayLiteral("Rondalin/" RONDALIN_VERSION " ( " RONDALIN_CONTACT " )");
    return options;
}

CoverArtOptions CoverArtOptions::fromEnvironment()
{
    const MusicBrainzOptions service = MusicBrainzOptions::fromEnvironment();
    CoverArtOptions options;
    options.base = coverBaseFromEnvironment(service.base);
    options.userAgent = service.userAgent;
    return options;
}

}  // namespace rondalin
