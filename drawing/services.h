// Calls from drawing documents and windows into the folders above them: analytics, the
// application's page setup, the inspector, movie windows, movie organisers and sorters. The application sets them once at start-up
// (registerDrawingServices, app/drawing_services.h); until then they do nothing. Main thread only.
#pragma once

#include "platform/appkit/image.h"
#include "platform/toolbox/files.h"

#include <functional>

class KQDrawing;
struct KQDrawingToolUse;

// Why a drawing did not reach a sorter cell.
enum class KQSendToSorterResult { sent, noSorter, noFocusedCell };

struct DrawingServices {
    // Writes the analytics line of a drawing tool's use ("makeDrawing"); empty until set, when
    // nothing is written.
    std::function<void(const KQDrawingToolUse& use)> writeToolUse;
    // An analytics line of the source "drawingWindow" with the operation and the attribute
    // "duration" (the drawing's effective duration).
    void (*logDrawingAction)(const char* operation, double duration) = [](const char*, double) {};
    // The analytics line of an opened window of the type, with the source when not null.
    void (*logWindowOpened)(const char* windowType, const char* source) = [](const char*, const char*) {};
    // Orders the shared inspector window front.
    void (*showInspector)() = [] {};
    // Opens the movie file in a new movie display window that asks about saving when it closes.
    void (*openMadeMovie)(const FSRef* movie) = [](const FSRef*) {};
    // Appends a drawing row with the picture and a copy of the drawing to the front visible movie
    // organiser, or to a new one shown for it.
    void (*sendToOrganiser)(CGImageRef picture, KQDrawing* drawing) = [](CGImageRef, KQDrawing*) {};
    // The cell with the keyboard focus of the front visible sorter (or sorter template) becomes an
    // image cell with the picture and a copy of the drawing; or why there is no such cell.
    KQSendToSorterResult (*sendToSorter)(CGImageRef picture, KQDrawing* drawing) = [](CGImageRef, KQDrawing*) {
        return KQSendToSorterResult::noSorter;
    };
};

// The services of this process.
DrawingServices& drawingServices();
