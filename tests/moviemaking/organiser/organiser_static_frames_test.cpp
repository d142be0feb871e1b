// Still frames of an organiser's clips in a text movie: the cascade of a row and one clip with its
// labels, each eight samples at the end of the text movie; the movie files the clips use most; the
// deinterlacing of tall frames.
#include "tests/movie/making_fixture.h"

#include "moviemaking/making/empty_text_movie.h"
#include "moviemaking/making/text_movie.h"
#include "moviemaking/organiser/organiser_model.h"
#include "moviemaking/organiser/organiser_static_text_movie.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/window_registry.h"
#include "platform/media/reference_movie.h"
#include "platform/media/still_frame.h"
#include "support/environment.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::media::FrameColour;
using platform::media::StillFrame;

class OrganiserStaticFrames : public MakingTest {
protected:
    OrganiserStaticFrames() { testsupport::scriptedPrompts().reset(); }
    // A clip of the row from start seconds, its movie file that of name (which need not exist).
    INSTANCE_class_Movie_Organiser& clip(SInt32 row, const char* name, double start = 0)
    {
        while (organiser_.Nu_Rows() < row)
            organiser_.Add_Row_Item();
        ROW_movie_organiser* r = organiser_.Get_Row(row);
        INSTANCE_class_Movie_Organiser& added = *r->Get_Instance(r->Add_Instance());
        added.c_movie_FSSpec = EmptyTextMovie_FSSpec_of(path(name));
        added.Set_Instance_Times(start, start + 1);
        return added;
    }
    static std::string nameOf(const FSSpec& file) { return std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0]); }

    Movie_Organiser_Class__ organiser_;
};

TEST_F(OrganiserStaticFrames, TheMostCommonExistingMovieOfARowAndOfAllClips)
{
    for (const char* name : {"gone.mov", "large.mov", "small.mov", "gone.mov", "small.mov", "gone.mov"})
        clip(1, name);
    FSSpec found{};
    SInt32 position = -1;
    EXPECT_EQ(organiser_.Get_Most_Common_Existing_Movie_FSSpec_in_row(&found, 1, &position), 0);
    EXPECT_EQ(nameOf(found), "small.mov") << "a missing file counts for nothing, however often";
    EXPECT_EQ(position, 3);

    clip(2, "gone.mov");
    EXPECT_EQ(organiser_.Get_Most_Common_Existing_Movie_FSSpec_in_row(&found, 2, &position), 0);
    EXPECT_EQ(found.name[0], 0);
    EXPECT_EQ(position, 0);

    for (int n = 0; n < 3; ++n)
        clip(3, "large.mov");
    SInt32 row = 0, at = 0;
    EXPECT_EQ(organiser_.Get_Most_Common_Existing_Movie_FSSpec_in_all_instances(&found, &row, &at), 0);
    EXPECT_EQ(nameOf(found), "large.mov");
    EXPECT_EQ(row, 1);
    EXPECT_EQ(at, 2) << "the first clip of the most used file";
}

TEST_F(OrganiserStaticFrames, TheFilesOfAClipAndOfARow)
{
    clip(1, "small.mov");
    organiser_.Get_Row(1)->c_source_movie_FSSpec = EmptyTextMovie_FSSpec_of(path("large.mov"));
    FSSpec file{};
    EXPECT_EQ(organiser_.Get_FSSpec_for_instance(1, 1, &file), 0);
    EXPECT_EQ(nameOf(file), "small.mov");
    EXPECT_EQ(organiser_.Get_FSSpec_for_row(1, &file), 0);
    EXPECT_EQ(nameOf(file), "large.mov");
    for (const auto& [row, position] : {std::pair{0, 1}, {2, 1}, {1, 0}, {1, 2}})
        EXPECT_EQ(organiser_.Get_FSSpec_for_instance(row, position, &file), -1) << row << " " << position;
    for (const SInt32 row : {0, 2})
        EXPECT_EQ(organiser_.Get_FSSpec_for_row(row, &file), -1) << row;
}

// Lines of alternating colour: a frame more than 288 lines high keeps its upper field.
TEST_F(OrganiserStaticFrames, OnlyFramesTallerThan288LinesAreDeinterlaced)
{
    for (const auto& [height, doubled] : {std::pair{240, false}, {288, false}, {576, true}}) {
        StillFrame frame(64, height);
        for (SInt16 v = 1; v < height; v += 2) {
            const Rect line{v, 0, static_cast<SInt16>(v + 1), 64};
            frame.fill(FrameColour{255, 255, 255}, &line);
        }
        EXPECT_EQ(Deinterlace_image(frame, frame.bounds()), 0);
        EXPECT_EQ((frame.pixel(10, 1) & 0xFFFFFF) == 0, doubled) << height;
        EXPECT_EQ(frame.pixel(10, height - 1) & 0xFFFFFF, doubled ? 0u : 0xFFFFFFu) << height;
    }
}

// A row's cascade and then one clip go into an empty text movie, eight samples of the source's
// media time scale / 25 each; the clip's frame shows its still, framed in yellow.
TEST_F(OrganiserStaticFrames, StaticFramesAreAppendedToTheTextMovie)
{
    clip(1, "large.mov", 0.5);
    clip(1, "large.mov", 1.0);
    INSTANCE_class_Movie_Organiser& labelled = clip(1, "large.mov", 1.5);
    labelled.Add_XLabel__DEP(PSTR("Shot"), 1);
    const OwnedMovie source = open("large.mov");
    FSSpec file = EmptyTextMovie_FSSpec_of(path("large.mov"));
    Movie empty = nullptr;
    ASSERT_EQ(Create_Emtpy_Text_Movie_on_Disk(&file, &empty, 0, PSTR("TL static TEXT ")), 0);
    DisposeMovie(empty);
    const std::string text = EmptyTextMovie_Path_of(&file);

    EXPECT_EQ(organiser_.Add_static_movie_frames_to_text_movie_on_disk(1, source.get(), text, 1, 0, nullptr), 0);
    EXPECT_EQ(organiser_.Add_static_movie_frames_to_text_movie_on_disk(2, source.get(), text, 1, 3, nullptr), 0);
    Movie made = nullptr;
    ASSERT_EQ(platform::media::ReadReferenceMovie(text, &made), noErr);
    const OwnedMovie owned(made);
    const TimeScale scale = GetTrackMediaTimeScale(GetMovieIndTrack(source.get(), 1));
    EXPECT_NEAR(seconds(made), 2.0 * 8 * TextMovie_Sample_Duration(scale) / scale, 0.01);
    EXPECT_EQ(GetMovieTrackCount(made), 1) << "both frames in one track of the source's size";

    const TimeValue second = static_cast<TimeValue>(GetMovieDuration(made) * 0.75);
    const StillFrame shown = platform::media::MoviePictureAtTime(made, second, 320, 240);
    // The clip's still at its start, darkened to 70 %, and the frame's line 10 pixels in.
    const StillFrame still = platform::media::MoviePictureAtTime(source.get(), 1.5 * GetMovieTimeScale(source.get()), 320, 240);
    const auto channel = [](UInt32 p, int shift) { return int((p >> shift) & 0xFF); };
    for (const SInt32 h : {40, 160, 280})
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(channel(shown.pixel(h, 120), shift), 0.7 * channel(still.pixel(h, 120), shift), 12) << h;
    const auto luma = [&](SInt32 h, SInt32 v) {
        const UInt32 p = shown.pixel(h, v);
        return (channel(p, 16) + channel(p, 8) + channel(p, 0)) / 3;
    };
    EXPECT_GT(luma(160, 10), 90) << "the frame's line";
    EXPECT_LT(luma(160, 14), 40) << "inside it, the dark still";

    EXPECT_EQ(organiser_.Add_static_movie_frames_to_text_movie_on_disk(1, nullptr, text, 1, 0, nullptr), -1);
    EXPECT_EQ(organiser_.Add_static_movie_frames_to_text_movie_on_disk(1, source.get(), text, 5, 0, nullptr), -1);
    EXPECT_EQ(organiser_.Add_static_movie_frames_to_text_movie_on_disk(1, source.get(), path("none.mov"), 1, 0, nullptr),
              -1);
}

// From the row title menu: the text movie beside the row's movie holds the row's cascade and one
// frame per clip and opens in a movie window; a row whose movies are all gone is told so.
TEST_F(OrganiserStaticFrames, AStaticTextMovieOfARowIsMadeBesideItsMovieAndShown)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path().filename().string().starts_with("TL static TEXT "))
            std::filesystem::remove(entry.path());
    clip(1, "large.mov", 0.5);
    clip(1, "large.mov", 1.0);
    EXPECT_EQ(MOVIE_ORGANISER__Make_Static_Text_Movie_of_Row(organiser_, 1), 0);
    Movie made = nullptr;
    ASSERT_EQ(platform::media::ReadReferenceMovie(path("TL static TEXT "), &made), noErr);
    const OwnedMovie owned(made);
    const OwnedMovie source = open("large.mov");
    const TimeScale scale = GetTrackMediaTimeScale(GetMovieIndTrack(source.get(), 1));
    EXPECT_NEAR(seconds(made), 3.0 * 8 * TextMovie_Sample_Duration(scale) / scale, 0.01) << "the row, then each clip";
    SInt32 shown = 0;
    for (NSWindow* window : NSWindow::windows())
        if (windowType_F(window) == MOVIE_DISPLAY_WINDOW) {
            ++shown;
            window->close();
        }
    EXPECT_EQ(shown, 1);

    // A row whose clips' movie is gone: the movie the row came with, else nothing.
    clip(2, "gone.mov");
    organiser_.Get_Row(2)->c_source_movie_FSSpec = EmptyTextMovie_FSSpec_of(path("large.mov"));
    EXPECT_EQ(MOVIE_ORGANISER__Make_Static_Text_Movie_of_Row(organiser_, 2), 0);
    EXPECT_TRUE(std::filesystem::exists(path("TL static TEXT 2")));
    for (NSWindow* window : NSWindow::windows())
        if (windowType_F(window) == MOVIE_DISPLAY_WINDOW)
            window->close();
    organiser_.Get_Row(2)->c_source_movie_FSSpec = EmptyTextMovie_FSSpec_of(path("gone.mov"));
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_EQ(MOVIE_ORGANISER__Make_Static_Text_Movie_of_Row(organiser_, 2), -1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Could not find the movie of this row.");
}

// From the row title menu: one text movie of every row of clips, beside the movie most clips use,
// with each row's cascade and one frame per clip; without any clip's movie the analyst is told.
TEST_F(OrganiserStaticFrames, AStaticTextMovieOfAllRowsIsMadeBesideTheMovieMostClipsUse)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path().filename().string().starts_with("TL static TEXT "))
            std::filesystem::remove(entry.path());
    clip(1, "gone.mov");
    clip(2, "large.mov", 0.5);
    clip(2, "large.mov", 1.0);
    clip(3, "gone.mov");
    organiser_.Get_Row(3)->c_row_type = MOVIE_ORGANISER_ROW_TYPE__INSTANCES + 1;
    organiser_.Add_Row_Item();   // a row without clips
    EXPECT_EQ(MOVIE_ORGANISER__Make_Static_Text_Movie_of_All_Rows(organiser_), 0);
    Movie made = nullptr;
    ASSERT_EQ(platform::media::ReadReferenceMovie(path("TL static TEXT "), &made), noErr);
    const OwnedMovie owned(made);
    const OwnedMovie source = open("large.mov");
    const TimeScale scale = GetTrackMediaTimeScale(GetMovieIndTrack(source.get(), 1));
    EXPECT_NEAR(seconds(made), 5.0 * 8 * TextMovie_Sample_Duration(scale) / scale, 0.01)
        << "rows 1 and 2 of clips, each with its cascade and its clips";
    for (NSWindow* window : NSWindow::windows())
        if (windowType_F(window) == MOVIE_DISPLAY_WINDOW)
            window->close();

    for (SInt32 row = 1; row <= organiser_.Nu_Rows(); ++row)
        for (SInt32 c = 1; c <= organiser_.Get_Row(row)->Nu_Instances(); ++c)
            organiser_.Get_Row(row)->Get_Instance(c)->c_movie_FSSpec = EmptyTextMovie_FSSpec_of(path("gone.mov"));
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_EQ(MOVIE_ORGANISER__Make_Static_Text_Movie_of_All_Rows(organiser_), -1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Could not find the movie of any clip.");
}

}  // namespace
