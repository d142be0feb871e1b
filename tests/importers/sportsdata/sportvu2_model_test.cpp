// The second tracking-data server's model objects read through the nested parser (attributes,
// wrong element names, numbers and dates as the server writes them) and the logo store.
#include "importers/sportsdata/sportvu2_model.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/data.h"

#include <gtest/gtest.h>

namespace {

template <typename T>
std::vector<std::shared_ptr<T>> parsedList(const std::string& xml)
{
    std::vector<std::shared_ptr<T>> made;
    platform::xml::EventParser reader(xml);
    EXPECT_TRUE(KQNestedXMLParser::make(&reader, KQNestedXMLArrayDelegate<T>::delegateForArray(made))->parse())
        << reader.error();
    return made;
}

CFRef<CFDataRef> logoBytes(const std::string& text)
{
    return CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::string logoText(const CFRef<CFDataRef>& data)
{
    return data ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                              static_cast<std::size_t>(CFDataGetLength(data.get())))
                : std::string("(none)");
}

}  // namespace

TEST(SportVU2Model, ListsReadTheirOwnElementsOnly)
{
    EXPECT_TRUE(parsedList<KQSportVUCompetition>("<competitions/>").empty());

    const auto teams = parsedList<KQSportVUTeam2>(R"(<teams>
        <team id="4" name="Hawks" display_name="Atlanta Hawks" alias="ATL" city="Atlanta" colour="255"
              sportvu_global_id="1610612737" logo_URI="/logos/atl.png" logo_hash="ce45efbf465b2b55a49884bbbae85569"/>
        <coach id="9" name="Not a team"/>
        <team id="x5" name="Bulls"/></teams>)");
    ASSERT_EQ(teams.size(), 3u);
    EXPECT_EQ(teams[0]->displayName, "Atlanta Hawks");
    EXPECT_EQ(teams[0]->sportvuGlobalId, 1610612737);
    EXPECT_EQ(teams[0]->colour, 255);
    EXPECT_EQ(teams[0]->logoURI, "/logos/atl.png");
    EXPECT_TRUE(teams[0]->hasPlaceholderLogo());
    EXPECT_EQ(teams[1]->identifier, 0);
    EXPECT_FALSE(teams[1]->name);
    EXPECT_EQ(teams[2]->identifier, 0);
    EXPECT_EQ(teams[2]->colour, 0);
    EXPECT_FALSE(teams[2]->hasPlaceholderLogo());

    const auto services = parsedList<KQSportVUPushService>(R"(<x><pushService id="3" name="Video Desk" description="d"/></x>)");
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0]->name, "Video Desk");
    const auto types = parsedList<KQSportVUMatchType>(R"(<x><matchXML id="1" name="full" description="Full game"/></x>)");
    EXPECT_EQ(types.at(0)->description, "Full game");
    const auto seasons = parsedList<KQSportVUSeason>(R"(<x><season id="31" description="2013-14" short_description="14"/></x>)");
    EXPECT_EQ(seasons.at(0)->shortDescription, "14");
    EXPECT_EQ(parsedList<KQSportVUGameType>(R"(<x><game_type id="2" type="Regular"/></x>)").at(0)->type, "Regular");
}

TEST(SportVU2Model, MatchNumbersAndDates)
{
    const auto matches = parsedList<KQSportVUMatch2>(R"(<matches>
        <match id="8" code="12A" season_id="31" game_type_id="2" sportvu_global_id="5001"
               home_team_sportvu_global_id="100" visiting_team_sportvu_global_id="200"
               date_time_tz="2014-03-05T19:30-0500" local_date_time="2014-03-05T19:30"/>
        <match id="9" date_time_tz="yesterday" local_date_time="2014-03-05"/></matches>)");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0]->code, 12);
    EXPECT_EQ(matches[0]->homeTeamSportvuGlobalId, 100);
    ASSERT_TRUE(matches[0]->date);
    EXPECT_DOUBLE_EQ(*matches[0]->date, 415758600.0);   // 2014-03-06 00:30 UTC
    EXPECT_EQ(matches[0]->stringFromLocalDateWithFormat("EEE, MMM d, yyyy"), "Wed, Mar 5, 2014");
    EXPECT_EQ(matches[0]->stringFromLocalDateWithFormat("HH:mm"), "19:30");
    EXPECT_FALSE(matches[1]->date);
    EXPECT_FALSE(matches[1]->localDate);
    EXPECT_EQ(matches[1]->stringFromLocalDateWithFormat("yyyy"), "");
}

TEST(SportVU2Model, LogoStoreKeepsEveryEntryAndFindsTheFirst)
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQSportVULogos"));
    {
        KQSportVULogos logos;
        EXPECT_FALSE(logos.logoWithHash("abc"));
        logos.addImageData(logoBytes("first").get(), "abc");
        logos.addImageData(logoBytes("second").get(), "abc");
        for (int i = 0; i < 100; ++i)
            logos.addImageData(logoBytes("more").get(), "h" + std::to_string(i));
        EXPECT_EQ(logos.count(), 102u);
    }
    const KQSportVULogos reloaded;
    EXPECT_EQ(reloaded.count(), 102u);
    EXPECT_EQ(logoText(reloaded.logoWithHash("abc")), "first");
    EXPECT_EQ(logoText(reloaded.logoWithHash("h99")), "more");
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQSportVULogos"));
}
