// Splitting the instance, clip or spreadsheet row of the front instance edit movie at its movie
// time, and the form that also makes a drawing of the frame and, in an organiser, a drawing row.
// The source is found again by its unique ID, never kept as a pointer.
#include "instance_edit_movie.h"

#include "core/text/bytestrings.h"
#include "core/window_types.h"
#include "drawing/drawing_document.h"
#include "movie/movie_frame_pictures.h"
#include "movie/movie_handles.h"
#include "moviemaking/organiser/organiser_model.h"
#include "movie/movie_control.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/media/still_frame.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr SInt32 kSplitScreenUpdateCount = 10;
constexpr SInt32 kBothFields = 2;

bool frontPopupOrMessage(Quick_Popup_Movie_class__*& popup)
{
    popup = Front_Quick_Popup_Object();
    if (!popup)
        Msg(PSTR("Please open an instance edit movie to split an instance."));
    return popup && popup->qt_Movie_QP;
}

void splitTimelineInstance(const Quick_Popup_Movie_class__& popup, double t)
{
    Time_Line__* timeline = timelineOfWindow(popup.source_Window_Ref);
    if (!timeline)
        return;
    SInt32 row = popup.row_Number, instance = 0;
    timeline->Find_Instance_with_Unique_ID_in_row(popup.instance_Unique_ID, row, instance);
    if (!instance)
        return;
    const SInt32 second = timeline->splitInstanceAtMovieTime(row, instance, t);
    if (second <= 0)
        return;
    timeline->Set_Instance_Unique_ID_if_0(row, second);
    Str255 id{};
    timeline->Get_Instance_Unique_ID(row, second, id);
    SInt32 foundRow = 0, found = 0;
    timeline->Find_Instance_with_Unique_ID(id, foundRow, found);
    if (found)
        Open_Timeline_Instance_Edit_movie(*timeline, foundRow, found);
}

void splitSheetRow(const Quick_Popup_Movie_class__& popup, double t)
{
    WINDOW__Kind(SPREAD_SHEET_WINDOW).splitAtMovieTime(popup.source_Window_Ref, popup.column_Number, popup.row_Number,
                                                       popup.movie_Cell_ID, t);
}

// The organiser clip of the window, found by its unique ID; false when it is gone.
bool organiserClip(const Quick_Popup_Movie_class__& popup, Movie_Organiser_Class__*& organiser, SInt32& row, SInt32& clip)
{
    organiser = Movie_Organiser_of_Window(popup.source_Window_Ref);
    if (!organiser)
        return false;
    organiser->Find_Instance_with_Unique_ID(popup.instance_Unique_ID, &row, &clip);
    return clip > 0;
}

}  // namespace

SInt32 KQQuickMovieSplitInstnceEditMovie(SInt32 noNewEditMovie)
{
    Quick_Popup_Movie_class__* popup = nullptr;
    if (!frontPopupOrMessage(popup))
        return 0;
    const double t = KQQTMovieGetCurrentSeconds(popup->qt_Movie_QP.get());
    switch (windowType_F(popup->source_Window_Ref)) {
    case SPREAD_SHEET_WINDOW: splitSheetRow(*popup, t); break;
    case MOVIE_ORGANISER_WINDOW: {
        Movie_Organiser_Class__* organiser = nullptr;
        SInt32 row = 0, clip = 0;
        if (organiserClip(*popup, organiser, row, clip))
            organiser->splitInstanceAtMovieTime(row, clip, t, noNewEditMovie);
        break;
    }
    case TIMELINE_WINDOW: splitTimelineInstance(*popup, t); break;
    default: break;
    }
    return 0;
}

SInt32 KQQuickMovieSplitInstnceEditMoviePlusNewDrawingRow()
{
    Quick_Popup_Movie_class__* popup = nullptr;
    if (!frontPopupOrMessage(popup))
        return 0;
    popup->Stop_Movie_this();
    Disable_Screen_Updates(kSplitScreenUpdateCount);
    const WindowRef source = popup->source_Window_Ref;
    Str255 id{};
    Copy_(id, popup->instance_Unique_ID);
    KQQuickMovieSplitInstnceEditMovie(1);
    KQQuickMovieSplitCopyMovieFrameToDrawing();
    Movie_Organiser_Class__* organiser =
        windowType_F(source) == MOVIE_ORGANISER_WINDOW ? Movie_Organiser_of_Window(source) : nullptr;
    SInt32 row = 0, clip = 0;
    if (organiser)
        organiser->Find_Instance_with_Unique_ID(id, &row, &clip);
    if (clip)
        organiser->moveInstanceAfterToNewRowAndInsertADrawingRow(row, clip);
    Enable_Screen_Updates(kSplitScreenUpdateCount);
    return 0;
}

KQDrawingDocument* KQQuickMovieSplitCopyMovieFrameToDrawing()
{
    NSWindow* window = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef windowRef = nullptr;
    Movie movie = nullptr;
    if (!QTMOVIE__Get_Front_Movie_Window_and_Movie(window, qtMovie, windowRef, movie) || !movie)
        return nullptr;
    const platform::media::StillFrame frame = GetMoviePict_(movie, GetMovieTime(movie, nullptr), kBothFields);
    const auto image = CFRef<CGImageRef>::adopt(platform::media::NewCGImageFromStillFrame(frame));
    if (!image)
        return nullptr;
    const auto document = CFRef<KQDrawingDocument*>::adopt(new KQDrawingDocument);
    KQDrawing* drawing = document->drawing();
    drawing->setSize(CGSizeMake(frame.width(), frame.height()));
    ZBFill* fill = drawing->backgroundFill();
    fill->setFillType(ZBFillTypeImage);
    fill->setFillImage(CFRef<ZBImage*>::adopt(ZBImage::imageWithImageObject(image.get())).get());
    fill->setImageFillType(ZBImageFillTypeScaleToFit);
    NSDocumentController::sharedDocumentController()->addDocument(document.get());
    document->makeWindowControllers();
    document->showWindows();
    return document.get();
}
