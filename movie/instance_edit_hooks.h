// Calls from the spreadsheets and movie organisers into the instance edit movie window
// (moviewindow/instance_edit/instance_edit_movie.h), which lies above them. The movie windows set the hooks once
// at start-up (registerMovieHooks); until then nothing opens and no window shows a sheet cell.
// Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

class Movie_Organiser_Class__;

struct InstanceEditHooks {
    // "Instance edit": the selection of the front timeline, organiser or spreadsheet.
    void (*openFront)() = [] {};
    // The movie reference cell of the sheet window, without reopening the row shown in front when reuse is
    // set: 0, -1, or the error of the movie file lookup.
    SInt32 (*openSheetCell)(WindowRef sheet, SInt32 column, SInt32 row, SInt32 reuse) =
        [](WindowRef, SInt32, SInt32, SInt32) -> SInt32 { return -1; };
    // The clip of the organiser: 0 or -1.
    SInt32 (*openOrganiserClip)(Movie_Organiser_Class__& organiser, SInt32 row, SInt32 clip) =
        [](Movie_Organiser_Class__&, SInt32, SInt32) -> SInt32 { return -1; };
    // The column and movie cell ID of the front instance edit movie when it shows a cell of the sheet
    // window; false otherwise.
    bool (*shownSheetCell)(WindowRef sheet, SInt32& column, std::string& movieCellID) =
        [](WindowRef, SInt32&, std::string&) { return false; };
};

// The hooks of this process.
InstanceEditHooks& instanceEditHooks();

// While it lives, new instance edit movies do not start playing (the "auto_play_movies_created"
// preference is off); the preference is put back as it was.
class Instance_Edit_Auto_Play_Off {
public:
    Instance_Edit_Auto_Play_Off();
    ~Instance_Edit_Auto_Play_Off();
    Instance_Edit_Auto_Play_Off(const Instance_Edit_Auto_Play_Off&) = delete;
    Instance_Edit_Auto_Play_Off& operator=(const Instance_Edit_Auto_Play_Off&) = delete;

private:
    bool was_;
};
