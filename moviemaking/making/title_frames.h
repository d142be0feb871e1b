// Title frames: stills put in front of clips of a made movie. A frame (static text: the clip's first
// picture with its code line and labels; title: the picture darkened, small pictures of the clips
// that follow and the row name large; picture item: the item's picture) is drawn at the size of the
// source video, written as eight samples of a small Motion JPEG file beside the mini static text
// movie (a reference movie beside the made movie, "TL static TEXT n") and appended at that movie's
// end, its video track marked 'FULL' "1"; pieces of it are then inserted into the made movie until
// the frame lasts its time. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/still_frame.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <memory>
#include <string>
#include <vector>

using platform::media::StillFrame;

// The fields of a clip that frames read and write.
struct TitleFrameItem {
    double startSecs = 0;               // c_start_secs
    double endSecs = 0;                 // c_end_secs
    std::string rowName;                // c_row_Name_cf
    SInt32 instanceNumber = 0;          // c_instance_number
    std::vector<std::string> labels;    // c_labels
    bool addTitle = false;              // c_add_title
    std::shared_ptr<const StillFrame> picture;   // c_item_pic_H: null unless a picture item
    double customPictureSeconds = 0;    // c_custom_PIC_duration
    std::string moviePath;              // c_movie_FSRef
    SInt64 frameStart = 0;              // c_static_frame_start_TV
    SInt64 frameEnd = 0;                // c_static_frame_end_TV
};

struct TitleFrameList {
    std::vector<TitleFrameItem> items;  // item number k is items[k - 1]
    SInt32 makeMovieOption = 0;         // c_make_movie_option
    SInt32 maxPictures = 4;             // "maximum_number_of_pictures_in_titles_frame"
    double frameSeconds = 2;            // "duration_of_text_movies_for_instances"
    TitleFrameItem* item(SInt32 number);
};

constexpr OSType kFullFrameUserData = 0x46554C4C;   // 'FULL'

// The program's own data folder ($XDG_DATA_HOME/Quillmatch); empty when there is none.
std::string PREP_ITEM__Program_Data_Folder();
// *folder stays when usable (a test file can be written, read and deleted), else the program's data
// folder, else one in the documents folder (each made when missing). 0, -1 when none is usable.
SInt32 PREP_ITEM__Find_or_CREATE_folder__for_MOVIE_MINI_PARTS__and_test_for_read_write_access__y7(
    std::string* folder);
// Creates the empty mini movie beside *path (the made movie's file) and sets *path to it. 0, or a
// file error.
SInt32 PREP_ITEM__Create_EMPTY_mini_STATIC_TEXT_movie_(Movie madeMovie, std::string* path);
// Adds the frame of item number as a new track at the mini movie's end and records its span in the
// item. 0; -1 without a working movie or item, -3 / -4 for a missing or unreadable mini movie.
SInt32 PREP_ITEM__Add_static_movie_FRAME_to_text_movie_on_disk_2006(TitleFrameList& list, SInt32 itemCount,
                                                                    SInt32 itemNumber, Movie workingMovie,
                                                                    const std::string& miniPath, SInt32 titleMode);
// Inserts the second quarter of the item's frame at the made movie's end until it has grown by the
// frame's seconds (at most 1000 times). 0; -3 when the mini movie cannot be opened.
SInt32 PREP_ITEM__Add_Frames_from_mini_static_text_movie_to_Movie_being_created(const std::string& miniPath,
                                                                                Movie madeMovie,
                                                                                const TitleFrameItem* item,
                                                                                double frameSeconds);
// The frame's time for the organiser: the item's own seconds when set, else the list's.
double PREP_ITEM__Frame_Seconds_for_Organizer_Export(const TitleFrameList& list, const TitleFrameItem* item);

SInt32 PREP_ITEM__Draw_Movie_TITLE_on_image__y706(StillFrame& image, const Rect& frame, TitleFrameList& list,
                                                  SInt32 first, SInt32 last);
SInt32 PREP_ITEM__Draw_Movie_Title_TEXT_ONLY_on_image__809(StillFrame& image, const Rect& frame,
                                                           const TitleFrameItem* item);
SInt32 PREP_ITEM__Draw_Code_and_Labels_on_image__y706(StillFrame& image, const Rect& frame, TitleFrameList& list,
                                                      SInt32 itemNumber);
void drawTextTitleInContext(StillFrame& image, const Rect& frame, double fontSize, const std::string& text);
void KQDrawShadow(StillFrame& image, const std::string& text, const Rect& box, const char* fontName, double fontSize,
                  bool centred);
SInt32 TEXT__draw_black_background(StillFrame& image, const std::string& text, const Rect& box, double fontSize);
