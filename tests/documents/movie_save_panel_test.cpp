// The document layer's save panels (the modal run that refuses unwanted characters, the generic
// panel, the movie save panel with its kind-of-movie accessory) and Save As of a movie display
// window through them.
#include "documents/document_saving.h"
#include "documents/movie_save_panel.h"
#include "tests/movie/movie_windows_fixture.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/media/reference_movie.h"
#include "timeline/documents/save_panels.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

platform::SavePanelAnswer confirmedAt(const fs::path& path, int kind = -1)
{
    platform::SavePanelAnswer answer;
    answer.confirmed = true;
    answer.path = path.string();
    answer.directory = path.parent_path().string();
    if (kind > 0) {
        platform::AccessoryControl buttons;
        buttons.choice = kind - 1;
        answer.accessory = {buttons};
    }
    return answer;
}

class SavePanels : public MovieWindowsTest {
protected:
    void SetUp() override
    {
        prompts().reset();
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("Accessaory_View__Save_Movie"));
    }
    void TearDown() override
    {
        EXPECT_EQ(prompts().unexpectedCount(), 0);
        prompts().reset();
        MovieWindowsTest::TearDown();
    }
    static platform::ScriptedPrompts& prompts() { return testsupport::scriptedPrompts(); }
    const platform::SavePanelRequest& shownPanel(std::size_t i) { return prompts().shownPanels().at(i).request; }
};

TEST_F(SavePanels, NamesWithUnwantedCharactersAreAskedForAgain)
{
    prompts().queueSavePanelAnswer(confirmedAt(folder_ / "Half:time.txt"));
    prompts().queueAnswer(0);
    prompts().queueSavePanelAnswer(confirmedAt(folder_ / "Half time.txt"));
    SInt32 confirmed = -1;
    EXPECT_EQ(FILE__SAVE_PANEL__Generic__1103(CFSTR("Match.txt"), CFSTR("Save notes"), nullptr, CFSTR("txt"), &confirmed),
              (folder_ / "Half time.txt").string());
    EXPECT_EQ(confirmed, 1);
    ASSERT_EQ(prompts().shownPanels().size(), 2u);
    EXPECT_EQ(shownPanel(0).proposedName, "Match.txt");
    EXPECT_EQ(shownPanel(0).title, "Save notes");
    EXPECT_EQ(shownPanel(0).requiredExtension, "txt");
    EXPECT_EQ(shownPanel(1).proposedName, "Half:time.txt");   // the refused name, in the folder it was typed in
    EXPECT_EQ(shownPanel(1).directory, folder_.string());
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(prompts().shown()[0].alert.messageText, "Please do not use ':' in file names.");

    prompts().reset();
    prompts().queueSavePanelAnswer(confirmedAt(folder_ / "a;b.txt"));
    prompts().queueAnswer(0);
    prompts().queueSavePanelAnswer({});
    EXPECT_EQ(FILE__SAVE_PANEL__Generic__1103(CFSTR("Match.txt"), nullptr, nullptr, nullptr, &confirmed), "");
    EXPECT_EQ(confirmed, 0);
}

TEST_F(SavePanels, TheMoviePanelOpensOnTheKindLastChosen)
{
    EXPECT_EQ(User_Defaults__Get_Flag_for__Accessory_view_for_save_movie(), 1);
    prompts().queueSavePanelAnswer(confirmedAt(folder_ / "Match.mov", 3));
    SInt32 confirmed = 0;
    EXPECT_EQ(FILE__SAVE_PANEL__Movie_Dialog(CFSTR("Match"), CFSTR("Save movie"), nullptr, nullptr, &confirmed),
              (folder_ / "Match.mov").string());
    EXPECT_EQ(confirmed, 1);
    const platform::AccessoryControl& buttons = shownPanel(0).accessory.at(0);
    EXPECT_EQ(buttons.items, (std::vector<std::string>{"Stand alone movie", "Reference to original movie",
                                                       "Movie player stand alone movie",
                                                       "Movie player reference to original movie"}));
    EXPECT_EQ(buttons.choice, 0);
    EXPECT_EQ(shownPanel(0).requiredExtension, "WQmov");
    // Choosing a button changes the required type while the panel is open.
    EXPECT_EQ(buttons.extensions, (std::vector<std::string>{"WQmov", "WQmov", "mov", "mov"}));
    EXPECT_EQ(User_Defaults__Get_Flag_for__Accessory_view_for_save_movie(), 3);

    // A cancelled panel keeps the button the user clicked; a type given stands until a click.
    prompts().queueSavePanelAnswer({});
    EXPECT_EQ(FILE__SAVE_PANEL__Movie_Dialog(CFSTR("Match"), nullptr, nullptr, CFSTR("m4v"), &confirmed), "");
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(shownPanel(1).accessory.at(0).choice, 2);
    EXPECT_EQ(shownPanel(1).requiredExtension, "m4v");
    EXPECT_EQ(User_Defaults__Get_Flag_for__Accessory_view_for_save_movie(), 3);
}

TEST_F(SavePanels, EachButtonStoresItsKindAndSetsTheType)
{
    platform::SavePanelRequest panel;
    NSView_NSOpenPanel_Accessory_View___save_Movie accessory;
    accessory.save_PANEL = &panel;
    accessory.loadView();
    EXPECT_EQ(accessory.nsbutton__Stand_alone_movie, 1);
    const struct {
        void (NSView_NSOpenPanel_Accessory_View___save_Movie::*action)();
        SInt32 kind;
        const char* extension;
    } cases[] = {
        {&NSView_NSOpenPanel_Accessory_View___save_Movie::button_action__MOVIE_PLAYER__STAND_ALONE_MOVIE, 3, "mov"},
        {&NSView_NSOpenPanel_Accessory_View___save_Movie::button_action__REFERENCE_TO_ORIGINAL_MOVIE, 2, "WQmov"},
        {&NSView_NSOpenPanel_Accessory_View___save_Movie::button_action__MOVIE_PLAYER__REFERENCE_TO_ORIGINAL_MOVIE, 4,
         "mov"},
        {&NSView_NSOpenPanel_Accessory_View___save_Movie::button_action__STAND_ALONE_MOVIE, 1, "WQmov"},
    };
    for (const auto& c : cases) {
        (accessory.*c.action)();
        EXPECT_EQ(User_Defaults__Get_Flag_for__Accessory_view_for_save_movie(), c.kind);
        EXPECT_EQ(panel.requiredExtension, c.extension);
        EXPECT_EQ(accessory.nsbutton__Stand_alone_movie + accessory.nsbutton__Reference_to_original_movie +
                      accessory.nsbutton__Movie_player_stand_alone_movie +
                      accessory.nsbutton__Movie_player_reference_to_original_movie,
                  1);
        EXPECT_EQ(accessory.view().choice, c.kind - 1);
    }
}

TEST_F(SavePanels, SaveAsWritesTheFrontMovieAsTheChosenKind)
{
    CFRef<QTMovie*> movie = openMovie();
    showInDisplayWindow(movie.get());
    prompts().queueSavePanelAnswer(confirmedAt(folder_ / "Flat.WQmov", 1));
    EXPECT_EQ(Do_Save_and_Save_As(1, false), 0);
    EXPECT_TRUE(fs::is_regular_file(folder_ / "Flat.WQmov"));
    EXPECT_FALSE(platform::media::IsReferenceMovieFile((folder_ / "Flat.WQmov").string()));

    prompts().queueSavePanelAnswer(confirmedAt(folder_ / "Reference.mov", 4));
    EXPECT_EQ(Do_Save_and_Save_As(1, false), 0);
    EXPECT_TRUE(platform::media::IsReferenceMovieFile((folder_ / "Reference.mov").string()));

    prompts().queueSavePanelAnswer({});
    EXPECT_EQ(Do_Save_and_Save_As(0, false), 0);
    EXPECT_FALSE(fs::exists(folder_ / "Untitled.mov"));
}

}  // namespace
