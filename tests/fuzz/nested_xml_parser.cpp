// Tracking-data server answers from outside: any bytes read by the nested parser into the match
// list, a roster, a match's teams and a match's moments, as the client and the importer read them,
// into the second server's lists, and decoded as a team logo.
#include "importers/sportsdata/sportvu2_model.h"
#include "importers/sportsdata/sportvu_match_importer.h"
#include "importers/sportsdata/sportvu_model.h"
#include "platform/appkit/image.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

template <typename Root>
void parseWith(const std::string& bytes, std::shared_ptr<Root> root)
{
    platform::xml::EventParser reader(bytes);
    KQNestedXMLParser::make(&reader, std::move(root))->parse();
}

template <typename... Elements>
void parseListsOf(const std::string& bytes)
{
    (
        [&] {
            std::vector<std::shared_ptr<Elements>> list;
            parseWith(bytes, KQNestedXMLArrayDelegate<Elements>::delegateForArray(list));
        }(),
        ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::shared_ptr<KQSportVUMatch>> matches;
    parseWith(bytes, KQNestedXMLArrayDelegate<KQSportVUMatch>::delegateForArray(matches));
    for (const auto& match : matches)
        if (match->homeTeamResults)
            match->homeTeamResults->overtimeScore();
    parseWith(bytes, std::make_shared<KQSportVURoster>());
    std::vector<std::shared_ptr<KQSportVUTeam>> teams;
    parseWith(bytes, KQNestedXMLArrayDelegate<KQSportVUTeam>::delegateForArray(teams));
    static const auto server = KQSportVUXMLServer::initWithServerRootURL("http://127.0.0.1:1/");
    const auto importer = KQSportVUMatchImporter::initWithServer(server, "match.xml");
    parseWith(bytes, importer);
    importer->gap();
    parseListsOf<KQSportVUMatchType, KQSportVUCompetition, KQSportVUGameType, KQSportVUSeason, KQSportVUTeam2,
                 KQSportVUMatch2, KQSportVUPushService>(bytes);
    const auto logo = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, data, static_cast<CFIndex>(size)));
    CGDataProviderRef provider = CGDataProviderCreateWithCFData(logo.get());
    CGImageRelease(CGImageCreateWithPNGDataProvider(provider, nullptr, true, kCGRenderingIntentDefault));
    CGDataProviderRelease(provider);
    return 0;
}
