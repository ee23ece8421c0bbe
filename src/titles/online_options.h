// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include <QByteArray>
#include <QUrl>

namespace rondalin {

// What the lookup's network half is given: plain values, read here from the environment, so
// that the program decides them before that half is loaded.
struct MusicBrainzOptions {
    // The web service's address, ending in '/': https://musicbrainz.org/ws/2/ unless
    // RONDALIN_MUSICBRAINZ_URL names another http or https address.
    QUrl base;
    // "Rondalin/<version> ( <contact> )", as MusicBrainz asks every program to say who it is;
    // the contact is the project's home page unless the build named another.
    QByteArray userAgent;
    // The whole answer, from the request going out to its last byte, however slowly it comes.
    std::chrono::milliseconds timeout{15000};
    // MusicBrainz allows one request a second from a program. Every request that leaves
    // counts, Qt's own resends on a broken connection among them.
    std::chrono::milliseconds spacing{1000};
    // A busy service (503) is asked again after this pause, or after the pause it asks for
    // when that is longer (up to kMaxBusyPause), at most `busyRetries` times.
    std::chrono::milliseconds busyPause{10000};
    int busyRetries = 2;

    static MusicBrainzOptions fromEnvironment();
};

struct CoverArtOptions {
    // The Cover Art Archive's address, ending in '/': https://coverartarchive.org/, or
    // RONDALIN_COVER_ART_URL when that is a plain http or https address. Empty, and no covers
    // asked for at all, when only the MusicBrainz address is another (RONDALIN_MUSICBRAINZ_URL,
    // a test's server): its releases are not the archive's to show.
    QUrl base;
    QByteArray userAgent;
    // The whole answer, redirects and all.
    std::chrono::milliseconds timeout{15000};
    // The archive sends a request on to the image's place on archive.org, once or twice.
    int maxRedirects = 3;

    static CoverArtOptions fromEnvironment();
};

}  // namespace rondalin
