// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "titles/lookup_answer.h"
#include "titles/online_options.h"

namespace rondalin {

// The lookup's network half (Qt Network and what it pulls in) lives in a module of its own,
// loaded the first time a lookup is wanted, so that a player whose online titles are off never
// maps it. These are all the program sees of it; every call is on the window's thread.

// Asks the web service for the titles of one disc id at a time; `answered` is called from the
// event loop, never from within lookUp().
class TitleLookup {
public:
    virtual ~TitleLookup() = default;
    virtual void lookUp(const QString &discId) = 0;
    virtual void cancel() = 0;
};

// The front cover of one release at a time, from the cache or the Cover Art Archive; `changed`
// is called once file() changed.
class CoverLookup {
public:
    virtual ~CoverLookup() = default;
    virtual void show(const QString &releaseId) = 0;
    virtual QString file() const = 0;
    // The cover of `releaseId` goes, kept or shown, and is asked for again when next shown.
    virtual void forget(const QString &releaseId) = 0;
};

// Plain GETs of small files, for the checks against other rips: one at a time and at least
// `spacing` apart, each capped as it arrives and given up at its deadline; no redirect is
// followed, no cookie kept. `done` is called from the event loop, never from within get().
struct FetchOptions {
    QByteArray userAgent;
    std::chrono::milliseconds timeout{15000};  // the whole answer, from the request's start
    std::chrono::milliseconds spacing{500};
};
struct Fetched {
    enum class Outcome { Answered, TooLarge, TimedOut, Unreachable };
    Outcome outcome = Outcome::Unreachable;
    int status = 0;  // the HTTP status, with Answered
    QByteArray body;  // at most the cap
};
class Fetcher {
public:
    using Done = std::function<void(const Fetched &)>;
    virtual ~Fetcher() = default;
    virtual void get(const QUrl &url, qint64 maxBytes, Done done) = 0;
    // Drops every request waiting or under way; nothing is told of them.
    virtual void cancel() = 0;
};

class OnlineService {
public:
    using Answered = std::function<void(const LookupAnswer &)>;
    using Changed = std::function<void()>;

    virtual ~OnlineService() = default;
    virtual std::unique_ptr<TitleLookup> titles(const MusicBrainzOptions &options, Answered answered) = 0;
    // `folder` holds the covers; empty keeps and asks for nothing.
    virtual std::unique_ptr<CoverLookup> covers(const CoverArtOptions &options, const QString &folder,
                                                Changed changed) = 0;
    virtual std::unique_ptr<Fetcher> fetcher(const FetchOptions &options) = 0;
};

// The module's one entry: returns its service, which lives as long as the program.
using OnlineServiceEntry = OnlineService *(*)();
inline constexpr char kOnlineServiceEntry[] = "rondalin_online_service";
inline constexpr char kOnlineModuleName[] = "librondalin-online.so";

// The service, the module loaded at the first call; null when it cannot be loaded (not
// installed, not ours, broken), and then again at every call without trying twice.
OnlineService *onlineService();
// For a program that links the network half in itself (the tests): taken instead of the module.
void provideOnlineService(OnlineService *service);
// Whether `file` may be loaded as our module: a regular file owned by us or by root that
// nobody else may write to.
bool trustedModuleFile(const QString &file);

}  // namespace rondalin
