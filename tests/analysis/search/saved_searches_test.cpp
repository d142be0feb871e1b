#include "analysis/search/instance_search.h"
#include "analysis/search/replace_search.h"
#include "analysis/search/saved_searches.h"
#include "analysis/search/text_search.h"
#include "platform/appkit/controls/prompt.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

CFRef<InstanceSearch_XB*> instanceSearch(SInt32 source, bool wildcards)
{
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_searchSource(source);
    search->setP_useWildcards(wildcards);
    return search;
}

}  // namespace

TEST(SavedSearches, AFileKeepsNamedSearchesOfEveryModeAndRefusesDamage)
{
    NSAutoreleasePool pool;
    const auto path = (std::filesystem::temp_directory_path() / "saved_searches_test.plist").string();
    const auto instance = instanceSearch(InstanceSearchSourceAllTimelines, true);
    const auto replace = CFRef<ReplaceSearch_XB*>::adopt(ReplaceSearch_XB::init());
    replace->setP_searchString(CFSTR("Goal"));
    SavedSearchList_XB saved;
    saved.push_back(CFRef<SavedSearchObject_XB*>::adopt(SavedSearchObject_XB::initWithName_object(CFSTR("Wide"), instance.get())));
    saved.push_back(CFRef<SavedSearchObject_XB*>::adopt(SavedSearchObject_XB::initWithName_object(CFSTR("Goals"), replace.get())));
    const auto text = CFRef<TextSearch_XB*>::adopt(TextSearch_XB::init());
    text->setP_searchSource(kTextSearchSourceAllWindows);
    saved.push_back(CFRef<SavedSearchObject_XB*>::adopt(SavedSearchObject_XB::initWithName_object(CFSTR("Cells"), text.get())));
    ASSERT_TRUE(f_writeSavedSearches(path, saved));

    const SavedSearchList_XB read = f_readSavedSearches(path);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_TRUE(read[2]->p_object()->isEqual(text.get())) << "a text search is kept too";
    EXPECT_EQ(CFStringToUTF8(read[0]->p_name()), "Wide");
    EXPECT_TRUE(read[0]->p_object()->isEqual(instance.get()));
    auto* readReplace = dynamic_cast<ReplaceSearch_XB*>(read[1]->p_object());
    ASSERT_TRUE(readReplace);
    EXPECT_EQ(CFStringToUTF8(readReplace->p_searchString()), "Goal");

    std::ofstream(path, std::ios::binary) << "not a list of searches";
    EXPECT_TRUE(f_readSavedSearches(path).empty());
    std::filesystem::remove(path);
    EXPECT_TRUE(f_readSavedSearches(path).empty());
}

// The recent searches are written at every find: a file that cannot be written is told once in a
// notice that does not wait, closed when the file is written again.
TEST(SavedSearches, AFileThatCannotBeWrittenIsNoticedUntilItIsWrittenAgain)
{
    NSAutoreleasePool pool;
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    const auto path = std::filesystem::temp_directory_path() / "saved_searches_unwritable.plist";
    std::filesystem::remove_all(path);
    std::filesystem::create_directory(path);
    SavedSearchList_XB saved;
    const auto instance = instanceSearch(InstanceSearchSourceAllTimelines, true);
    saved.push_back(CFRef<SavedSearchObject_XB*>::adopt(SavedSearchObject_XB::initWithName_object(CFSTR("Wide"), instance.get())));
    EXPECT_FALSE(f_writeSavedSearches(path.string(), saved));
    EXPECT_FALSE(f_writeSavedSearches(path.string(), saved));
    ASSERT_EQ(prompts.notices().size(), 1u);
    EXPECT_EQ(prompts.notices()[0].messageText,
              "The file 'saved_searches_unwritable.plist' could not be saved: it is a folder. Its previous version is unchanged.");
    std::filesystem::remove(path);
    EXPECT_TRUE(f_writeSavedSearches(path.string(), saved));
    EXPECT_EQ(prompts.openNoticeCount(), 0u);
    EXPECT_TRUE(prompts.shown().empty());
    std::filesystem::remove(path);
}

TEST(SavedSearches, RecentSearchesKeepTheNewestTwentyOnceEach)
{
    NSAutoreleasePool pool;
    SavedSearchList_XB recent;
    for (SInt32 source = 1; source <= 5; ++source)
        for (bool wildcards : {false, true})
            f_addRecentSearch(recent, instanceSearch(source, wildcards).get());
    EXPECT_EQ(recent.size(), 10u);
    f_addRecentSearch(recent, instanceSearch(1, false).get());
    ASSERT_EQ(recent.size(), 10u) << "an equal search moves to the front";
    EXPECT_TRUE(recent[0]->p_object()->isEqual(instanceSearch(1, false).get()));
    for (int round = 0; round < 3; ++round)
        for (SInt32 source = 1; source <= 5; ++source) {
            auto search = instanceSearch(source, true);
            search->setP_ignoreCase(round % 2 == 0);
            search->setP_onlySearchSelectedCategories(round > 0);
            f_addRecentSearch(recent, search.get());
        }
    EXPECT_EQ(recent.size(), kMaxRecentSearches);
}
