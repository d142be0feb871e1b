#include "organiser_static_text_movie.h"

#include "core/files/file_existence.h"
#include "moviemaking/making/empty_text_movie.h"
#include "movie/movie_display_state.h"
#include "organiser_model.h"
#include "platform/cf/string.h"
#include "ui/dialogs/ns_progress_window.h"
#include "ui/translation.h"

#include <string>
#include <vector>

namespace {

// The text movie beside the source gets, for each row, its cascade and one frame per clip, drawn
// from the source, and opens in a movie window.
SInt32 makeStaticTextMovie(Movie_Organiser_Class__& organiser, const FSSpec& source, const std::vector<SInt32>& rows)
{
    // The text movie takes the settings of the source, which it disposes of; the frames are drawn
    // from a second opening.
    const std::string sourcePath = EmptyTextMovie_Path_of(&source);
    Movie movie = nullptr;
    if (NewMovieFromPath(sourcePath, &movie) != noErr)
        return -1;
    FSSpec file = source;
    Movie text = nullptr;
    if (Create_Emtpy_Text_Movie_on_Disk_v2(movie, &file, &text, 0, PSTR("TL static TEXT ")) != 0) {
        DisposeMovie(movie);
        return -1;
    }
    if (!text)
        return -1;   // the file could not be made (told); the source is gone with the success
    DisposeMovie(text);
    const std::string textPath = EmptyTextMovie_Path_of(&file);
    if (NewMovieFromPath(sourcePath, &movie) != noErr)
        return -1;
    {
        NS_Progress_Window__ progress;
        SInt32 frames = 0, done = 0;
        for (SInt32 row : rows)
            frames += 1 + organiser.Get_Row(row)->Nu_Instances();
        const auto cancelled = [&progress] {
            return progress.controller() && progress.controller()->has_cancel_button_been_clicked();
        };
        for (SInt32 row : rows) {
            if (cancelled())
                break;
            organiser.Add_static_movie_frames_to_text_movie_on_disk(1, movie, textPath, row, 0, &progress);
            progress.Set_Progress_Indicator_value(double(++done) / frames);
            const SInt32 clips = organiser.Get_Row(row)->Nu_Instances();
            for (SInt32 clip = 1; clip <= clips && !cancelled(); ++clip) {
                organiser.Add_static_movie_frames_to_text_movie_on_disk(2, movie, textPath, row, clip, nullptr);
                progress.Set_Progress_Indicator_value(double(++done) / frames);
            }
        }
    }
    DisposeMovie(movie);
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(textPath));
    return MOVIE_DISPLAY__Open_Movie_File(path.get()) ? 0 : -1;
}

}  // namespace

SInt32 MOVIE_ORGANISER__Make_Static_Text_Movie_of_Row(Movie_Organiser_Class__& organiser, SInt32 row)
{
    FSSpec source{};
    SInt32 position = 0;
    organiser.Get_Most_Common_Existing_Movie_FSSpec_in_row(&source, row, &position);
    // Without a clip's movie, the movie the row's clips came with.
    if (position == 0 && organiser.Get_FSSpec_for_row(row, &source) == 0 && Does_File_Exist(&source))
        position = 1;
    if (position == 0) {
        MSG_trans(PSTR("Could not find the movie of this row."));
        return -1;
    }
    return makeStaticTextMovie(organiser, source, {row});
}

SInt32 MOVIE_ORGANISER__Make_Static_Text_Movie_of_All_Rows(Movie_Organiser_Class__& organiser)
{
    // One text movie has one picture format: that of the movie most clips use.
    FSSpec source{};
    SInt32 row = 0, clip = 0;
    organiser.Get_Most_Common_Existing_Movie_FSSpec_in_all_instances(&source, &row, &clip);
    if (row == 0) {
        MSG_trans(PSTR("Could not find the movie of any clip."));
        return -1;
    }
    std::vector<SInt32> rows;
    for (SInt32 r = 1; r <= organiser.Nu_Rows(); ++r)
        if (organiser.Get_Row(r)->c_row_type == MOVIE_ORGANISER_ROW_TYPE__INSTANCES && organiser.Get_Row(r)->Nu_Instances() > 0)
            rows.push_back(r);
    return makeStaticTextMovie(organiser, source, rows);
}
