// Making a movie from the selected instances of a timeline: its movie options read, its selected
// instances copied into a preparation list, ordered by its movie option, snapped to the video's
// frame edges and built. The main menu's "Make movie" acts on the front window that can make one.
// Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/toolbox/windows/window.h"

#include <string>

class KQDrawing;
class NSWindow;
class PREP_ITEM__Super_Class__;
class PREP_Item___ITEM_class;
class Time_Line__;

// The reorganise option of a timeline movie option (1 to 4; others as 1).
SInt32 PREP_ITEM__Reorganise_Option_for_Timeline_Option(SInt32 movieOption);

// Makes the movie of the timeline's selected instances; made receives its window or null. Nothing
// is made without a selected instance, while another is being made, or without a source movie. 0.
SInt32 PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(Time_Line__& timeline,
                                                                                  WindowRef& made,
                                                                                  CFStringRef source);
// For a timeline window: 0 made (outputs set), -1 not a timeline window or not a movie display
// window made, 0 with null outputs without a timeline object, -2 when the made window has no object.
SInt32 PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(WindowRef window, WindowRef& made,
                                                                                  Movie& movie);
// Appends an item for every selected, not deleted instance that starts before the end of the
// source movie, row after row. 0 (nothing copied without a source movie); an error when the movie
// file cannot be found.
SInt32 PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(Time_Line__& timeline, PREP_ITEM__Super_Class__& list);
// One instance, with the group paths of its labels. 0; -1 for a missing instance.
SInt32 PREP_ITEM__Copy_Single_Instance_into_Preparation_Items(Time_Line__& timeline, SInt32 row, SInt32 instance,
                                                              PREP_ITEM__Super_Class__& list);
SInt32 PREP_ITEM__Add_Labels_to_preparation_Item(Time_Line__& timeline, PREP_Item___ITEM_class& item, SInt32 row,
                                                 SInt32 instance);
// Gives the clip the drawing of the timeline's instance (row and instance from 1), its background
// not shown; an instance without a drawing gives a new empty drawing of the instance's length and
// zero size. The objects of the timeline's own drawing that show during the instance are laid
// into it at their times within the instance. The clip's drawing is a copy, whose keeper writes
// its changes back into the instance (KQKeepInstanceDrawing), the timeline's objects left out. A
// null timeline or clip, or a missing instance, is an assertion failure.
void KQDrawingNSDataCopyInstanceDataIntoMoviePreparationData(Time_Line__* timeline, SInt32 row, SInt32 instance,
                                                             PREP_Item___ITEM_class* item);
// The drawing becomes the archived drawing of the instance of that unique id in the timeline of
// the window (none for an empty drawing), announced as a change of its row; nothing when the window
// no longer shows a timeline, no instance has the id or the archive is unchanged.
void KQKeepInstanceDrawing(WindowRef timelineWindow, const std::string& instanceID, const KQDrawing* drawing);

// The main menu's "Make movie": the first window, front to back, that makes movies: a timeline (its
// make-movie button) or a window whose type's kind makes its own (WindowKind::makeMovieFromMenu:
// the movie organiser, search and find text windows). 0.
SInt32 Make_movie_from_Menu();
