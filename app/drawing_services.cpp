#include "app/drawing_services.h"

#include "app/drawing_tool_use_log.h"
#include "core/window_types.h"
#include "diagnostics/analytics_attributes.h"
#include "diagnostics/analytics_reporter.h"
#include "drawing/drawing_toolbar.h"
#include "drawing/services.h"
#include "moviewindow/movie_display.h"
#include "objects/info_panel_window.h"
#include "objects/movie_organiser_wrapper.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "moviewindow/movie_opening.h"
#include "platform/cf/number.h"
#include "ui/windows/screen_rects.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_placement.h"

namespace {

void logDrawingAction(const char* operation, double duration)
{
    KQAnalyticsAttributes attributes;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &duration));
    attributes.addKey_description("duration", number.get());
    KQAnalyticsReporter::logInfoWithOp_func("drawingWindow", operation, &attributes);
}

void logWindowOpened(const char* windowType, const char* source)
{
    KQAnalyticsReporter::logWindowOpened(windowType, source ? source : "");
}

void openMadeMovie(const FSRef* movie)
{
    WindowRef window = nullptr;
    if (!Open_Movie_with_Window_Using_FSRef(movie, 0, 0, &window, 0) || !window)
        return;
    if (auto* display = static_cast<Movie_Display_Class__*>(Object_Ptr(window, MOVIE_DISPLAY_WINDOW)))
        display->needs_Save = true;
    KQAnalyticsReporter::logWindowOpened("instanceMoviePlayer", "drawingWindow");
}

// The drawing row type of a movie organiser.
constexpr SInt32 kDrawingRowType = 10004;

void sendToOrganiser(CGImageRef picture, KQDrawing* drawing)
{
    KQMovieOrganiserWrapper* organiser = KQMovieOrganiserWrapper::frontVisibleMovieOrganiser();
    if (!organiser)
        organiser = KQMovieOrganiserWrapper::createNewMovieOrganiserAndMakeVisible(true);
    KQMovieOrganiserRowWrapper* row = organiser ? organiser->appendRowOfType(kDrawingRowType) : nullptr;
    if (!row)
        return;
    row->setImage(picture);
    row->setDrawing(drawing);
}

KQSendToSorterResult sendToSorter(CGImageRef picture, KQDrawing* drawing)
{
    KQSpreadsheetWrapper* sorter = KQSpreadsheetWrapper::frontVisibleSorterOrSorterTemplate();
    if (!sorter)
        return KQSendToSorterResult::noSorter;
    KQSpreadsheetCellWrapper* cell = sorter->cellWithKeyboardFocus();
    if (!cell)
        return KQSendToSorterResult::noFocusedCell;
    cell->makeImageCellWithImage_drawing(picture, drawing);
    return KQSendToSorterResult::sent;
}

// The inspector, when it is not up yet and would cover part of the main window (a movie's), stands
// beside that window and the tool palette instead.
void showInspectorBesideMainWindow()
{
    KQInspectorWindow* inspector = KQInspectorWindow::sharedInspectorWindow();
    NSWindow* main = NSWindow::mainWindow();
    if (!inspector->isVisible() && main && main != inspector) {
        NSRect avoided = main->frame();
        KQDrawingToolbarWindowController* palette = KQDrawingToolbarWindowController::sharedDrawingToolbarController();
        if (palette->isVisible())
            avoided = NSUnionRect(avoided, palette->window()->frame());
        KQMoveWindowBesideRect(inspector, avoided);
        WINDOW__Place_Clear_Of_Code_Buttons(inspector, true);
    }
    inspector->orderFront();
}

}  // namespace

void registerDrawingServices()
{
    DrawingServices& drawing = drawingServices();
    drawing.logDrawingAction = logDrawingAction;
    drawing.logWindowOpened = logWindowOpened;
    drawing.openMadeMovie = openMadeMovie;
    drawing.showInspector = showInspectorBesideMainWindow;
    drawing.sendToOrganiser = sendToOrganiser;
    drawing.sendToSorter = sendToSorter;
    drawing.writeToolUse = writeDrawingToolUse;
}
