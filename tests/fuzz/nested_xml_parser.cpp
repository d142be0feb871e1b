// Tracking-data server answers from outside: any bytes read by the nested parser into the match
// list, a roster and a match's teams, as the client reads them.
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
    return 0;
}
