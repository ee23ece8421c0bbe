// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles/online/network_service.h"

#include <utility>

#include "titles/online/capped_fetcher.h"
#include "titles/online/cover_art.h"
#include "titles/online/musicbrainz_client.h"

namespace rondalin {

namespace {

class ClientLookup : public TitleLookup {
public:
    ClientLookup(const MusicBrainzOptions &options, OnlineService::Answered answered) : m_client(options)
    {
        QObject::connect(&m_client, &MusicBrainzClient::answered, &m_client, std::move(answered));
    }
    void lookUp(const QString &discId) override { m_client.lookUp(discId); }
    void cancel() override { m_client.cancel(); }

private:
    MusicBrainzClient m_client;
};

class ArchiveCovers : public CoverLookup {
public:
    ArchiveCovers(const CoverArtOptions &options, const QString &folder, OnlineService::Changed changed)
        : m_cover(options, folder)
    {
        QObject::connect(&m_cover, &CoverArt::changed, &m_cover, std::move(changed));
    }
    void show(const QString &releaseId) override { m_cover.show(releaseId); }
    QString file() const override { return m_cover.file(); }
    void forget(const QString &releaseId) override { m_cover.forget(releaseId); }

private:
    CoverArt m_cover;
};

}  // namespace

std::unique_ptr<TitleLookup> NetworkService::titles(const MusicBrainzOptions &options, Answered answered)
{
    return std::make_unique<ClientLookup>(options, std::move(answered));
}

std::unique_ptr<CoverLookup> NetworkService::covers(const CoverArtOptions &options, const QString &folder,
                                                    Changed changed)
{
    return std::make_unique<ArchiveCovers>(options, folder, std::move(changed));
}

std::unique_ptr<Fetcher> NetworkService::fetcher(const FetchOptions &options)
{
    return std::make_unique<CappedFetcher>(options);
}

NetworkService &networkService()
{
    static NetworkService service;
    return service;
}

}  // namespace rondalin
