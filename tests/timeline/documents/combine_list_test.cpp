// The list of timelines collected for combining or sharing, and the panel that collects it.
#include "timeline/documents/combine_list.h"
#include "timeline/documents/combine_panel.h"

#include "core/files_test_folder.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

using namespace files_test;

class CombineListTest : public testing::Test {
protected:
    CombineListTest()
    {
        folder_.file("A.TLcodes", "x");
        folder_.file("Notes.txt", "x");
        folder_.folder("Match.GZpkg");
        folder_.file("Season/One.TLcodes", "x");
        folder_.file("Season/Two.TLcodes", "x");
        folder_.file("Season/Cup/Three.TLcodes", "x");
        folder_.folder("Season/Empty");
        folder_.folder("Nothing/Inner");
    }
    std::string at(const std::string& relative) const { return (folder_.path() / relative).string(); }
    std::vector<std::string> at(std::initializer_list<const char*> relative) const
    {
        std::vector<std::string> paths;
        for (const char* path : relative)
            paths.push_back(at(path));
        return paths;
    }

    TemporaryFolder folder_;
};

TEST_F(CombineListTest, FoldersFlattenInListingOrderWithSubfoldersInPlace)
{
    Combine_List list(true);
    ASSERT_TRUE(list.add_url(at("Season")));
    ASSERT_EQ(list.url_list().size(), 1u);
    EXPECT_EQ(Combine_List::count_urls(list.url_list()), 3u);
    EXPECT_EQ(list.selected_urls(), at({"Season/Cup/Three.TLcodes", "Season/One.TLcodes", "Season/Two.TLcodes"}));
    EXPECT_EQ(Combine_List::display_name(list.url_list()[0]), "Season (3 timelines)");
    EXPECT_EQ(Combine_List::display_name(list.url_list()[0].urls[0]), "Cup (1 timeline)");
}

TEST_F(CombineListTest, WhatIsTakenAndWhatIsNot)
{
    struct Case {
        bool folders;
        const char* path;
        bool taken;
    } const cases[] = {
        {true, "A.TLcodes", true},    {true, "Match.GZpkg", true},  {true, "Notes.txt", false},
        {true, "Missing.TLcodes", false}, {false, "Season", false}, {false, "Match.GZpkg", true},
        {true, "Nothing", true},
    };
    for (const Case& c : cases) {
        Combine_List list(c.folders);
        EXPECT_EQ(list.add_url(at(c.path)), c.taken) << c.path;
    }
}

TEST_F(CombineListTest, ATimelineIsListedOnce)
{
    Combine_List list(true);
    ASSERT_TRUE(list.add_url(at("Season/One.TLcodes")));
    EXPECT_FALSE(list.add_url(at("Season/One.TLcodes")));
    ASSERT_TRUE(list.add_url(at("Season")));          // One is already listed: left out of the folder
    EXPECT_EQ(list.selected_urls(), at({"Season/One.TLcodes", "Season/Cup/Three.TLcodes", "Season/Two.TLcodes"}));
    EXPECT_FALSE(list.add_url(at("Season/Two.TLcodes")));   // inside the listed folder
    EXPECT_FALSE(list.add_url(at("Season") + "/"));
}

TEST_F(CombineListTest, OnlyTimelinesLetTheListFinish)
{
    Combine_List list(true);
    EXPECT_FALSE(list.can_combine());
    ASSERT_TRUE(list.add_url(at("Nothing")));
    EXPECT_FALSE(list.can_combine());
    EXPECT_EQ(Combine_List::display_name(list.url_list()[0]), "Nothing (0 timelines)");
    ASSERT_TRUE(list.add_url(at("A.TLcodes")));
    EXPECT_TRUE(list.can_combine());
    EXPECT_TRUE(list.remove_entry(1));
    EXPECT_FALSE(list.remove_entry(1));
    EXPECT_FALSE(list.can_combine());
}

class CombinePanelTest : public CombineListTest {
protected:
    CombinePanelTest() { prompts().reset(); }
    ~CombinePanelTest() override
    {
        EXPECT_EQ(prompts().unexpectedCount(), 0);
        EXPECT_EQ(prompts().pendingAnswers(), 0u);
        prompts().reset();
    }
    static platform::ScriptedPrompts& prompts() { return testsupport::scriptedPrompts(); }

    void choose(const std::string& relative)
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = !relative.empty();
        answer.path = relative.empty() ? std::string() : at(relative);
        prompts().queueOpenPanelAnswer(answer);
    }
    // The list sheet's answer: its button, the entry to remove (0: none) and what to add next.
    void sheet(int button, int remove = 0, int addKind = 0)
    {
        prompts().queueAnswer(button);
        platform::AccessoryView values(2);
        values[0].choice = remove;
        values[1].choice = addKind;
        prompts().queueAccessoryValues(values);
    }
};

TEST_F(CombinePanelTest, CollectsFilesAndFoldersUntilCombine)
{
    choose("A.TLcodes");
    sheet(0, 0, 1);
    choose("Season/Cup");
    sheet(1);
    const auto chosen = show_combine_window();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, at({"A.TLcodes", "Season/Cup/Three.TLcodes"}));
    EXPECT_FALSE(prompts().shownOpenPanels().at(0).request.chooseFolder);
    EXPECT_TRUE(prompts().shownOpenPanels().at(1).request.chooseFolder);
    EXPECT_EQ(prompts().shown().back().alert.informativeText, "A\nCup (1 timeline)");
    EXPECT_EQ(prompts().shown().back().alert.accessory.at(1).choice, 1);   // still adding folders
}

TEST_F(CombinePanelTest, RemovingAnEntryKeepsThePanelOpen)
{
    choose("A.TLcodes");
    sheet(0);
    choose("Match.GZpkg");
    sheet(1, 1);     // remove A: the panel stays
    sheet(1);
    const auto chosen = show_combine_window();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, at({"Match.GZpkg"}));
}

TEST_F(CombinePanelTest, CancelOrNothingToShareHandsOverNone)
{
    choose("");
    EXPECT_FALSE(show_shared_timelines__window());

    choose("A.TLcodes");
    sheet(2);
    EXPECT_FALSE(show_combine_window());

    choose("A.TLcodes");
    sheet(1, 1);     // finishing with the only entry removed does not finish
    sheet(2);
    EXPECT_FALSE(show_shared_timelines__window());
    EXPECT_EQ(prompts().shown().back().alert.accessory.size(), 1u);   // no folders when sharing
}

}  // namespace
