// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "titles/online_service.h"

namespace rondalin {

// The lookup's network half: MusicBrainzClient and CoverArt behind the program's interfaces.
class NetworkService : public OnlineService {
public:
    std::unique_ptr<TitleLookup> titles(const MusicBrainzOptions &options, Answered answered) override;
    std::unique_ptr<CoverLookup> covers(const CoverArtOptions &options, const QString &folder, Changed changed) override;
    std::unique_ptr<Fetcher> fetcher(const FetchOptions &options) override;
};

// The one the module hands out.
NetworkService &networkService();

}  // namespace rondalin
