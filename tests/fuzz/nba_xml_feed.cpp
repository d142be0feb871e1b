// League XML feed answers from outside: any bytes read as a day's game list, a game information
// file, a roster and a play-by-play file, with the plays' labels and shot distances worked out.
#include "importers/sportsdata/nba_xml_feed.h"
#include "importers/sportsdata/nba_xml_settings.h"
#include "platform/cf/cf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    KQError error;
    KQNBAXMLGameListFetcher::parseGames(bytes, error);
    KQNBAXMLGameInfo::initWithGameInfoFileData(bytes, error);
    KQNBAXMLRosterLineup::initWithRosterFileData(bytes, error);
    KQNBAXMLPlayByPlay plays;
    plays.parsePlayByPlayFileData(bytes, error);
    static const KQNBAXMLSettings settings{CFRef<CFDictionaryRef>()};
    for (const auto& play : plays.plays()) {
        std::string event, action;
        settings.translateTypeNumber(static_cast<int>(std::clamp(play->time, -1e9, 1e9)), 0, &event, &action);
        const auto x = play->attribute("LocationX"), y = play->attribute("LocationY");
        if (x && y)
            settings.shotRangeLabelForShotCoord(static_cast<float>(x->size()), static_cast<float>(y->size()));
    }
    return 0;
}
