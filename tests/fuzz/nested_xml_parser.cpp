// Tracking-data server answers from outside: any bytes read by the nested parser into the match
// list, a roster, a match's teams and a match's moments, as the client and the importer read them.
#include "importers/sportsdata/sportvu_match_importer.h"
#include "importers/sportsdata/sportvu_model.h"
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
    return 0;
}
