#pragma once

#include <chrono>
#include <memory>

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "disc/disc_text.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace rondalin {

struct MusicBrainzOptions {
    // The web service's address, ending in '/': https://musicbrainz.org/ws/2/ unless
    // RONDALIN_MUSICBRAINZ_URL names another http or https address.
    QUrl base;
    // "Rondalin/<version> ( <contact> )", as MusicBrainz asks every program to say who it is.
    QByteArray userAgent;
    std::chrono::milliseconds timeout{15000};
    // MusicBrainz allows one request a second from a program.
    std::chrono::milliseconds spacing{1000};
    // A busy service (503) is asked again after this pause, or after the pause it asks for
    // when that is longer (up to kMaxBusyPause), at most `busyRetries` times.
    std::chrono::milliseconds busyPause{10000};
    int busyRetries = 2;

    static MusicBrainzOptions fromEnvironment();
};

enum class LookupResult { Found, NotFound, Failed };

struct LookupAnswer {
    QString discId;
    LookupResult result = LookupResult::Failed;
    DiscText text;  // for Found
    QString note;   // for NotFound and Failed: a few words on what happened, to show
};

// Asks the MusicBrainz web service for the titles of one disc id at a time, on the window's
// thread without ever waiting there: the request goes out from the event loop and the answer
// comes back as a signal. A new lookup replaces one still waiting or under way. No socket is
// opened before the first lookup.
class MusicBrainzClient : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::minutes kMaxBusyPause{5};

    explicit MusicBrainzClient(MusicBrainzOptions options, QObject *parent = nullptr);
    ~MusicBrainzClient() override;

    // Looks up `discId` when it is shaped as a disc id (isDiscId); anything else is ignored.
    void lookUp(const QString &discId);
    // Drops the lookup waiting or under way; no answer comes for it.
    void cancel();

    // The address asked for `discId`.
    QUrl lookupUrl(const QString &discId) const;

signals:
    void answered(const rondalin::LookupAnswer &answer);

private:
    void send();
    void finished();
    void answer(LookupResult result, QString note, DiscText text = {});
    void abortReply(QString why);

    MusicBrainzOptions m_options;
    QNetworkAccessManager *m_manager = nullptr;  // made at the first request
    QPointer<QNetworkReply> m_reply;
    QString m_discId;
    QString m_abortedBecause;
    int m_busyRetriesLeft = 0;
    QTimer m_sendTimer;
    QTimer m_timeoutTimer;
    QElapsedTimer m_lastSent;
};

}  // namespace rondalin
