// Clips into a movie organiser from the selected instances of timelines and spreadsheets: each
// timeline row with selected visible instances becomes one new row of clips, each instance one
// clip with its times, visible labels, free text and movie. Main thread only.
#pragma once

#include "organiser_model.h"


// One timeline row into a new organiser row. 0; -1 for a wrong window type, a missing object, a
// timeline without a source movie ("A movie is not linked to this Timeline.") or a lost row.
SInt32 Handle_Drag_TimeLine_Instance_to_Movie_Organiser(WindowRef organiserWindow, WindowRef timelineWindow,
                                                        SInt32 timelineRow);
// Copy_all_selected_instances_from_Timeline_to_Movie_Organiser (movie/organiser_services.h): every
// row of a timeline window with selected visible instances into the front organiser, a new one
// when there is none.
// The first selected instance's row of the front timeline into the front organiser. 0.
SInt32 Copy_selected_instances_in_first_row_from_front_Timeline_to_front_Movie_organiser();
// From every visible timeline and spreadsheet window (its selected rows), front to back, into the
// front organiser. 0.
SInt32 KQCopyAllSelectedInstancesFromAllTimelinesOrSpreadsheetsToMovieOrganiser();
// After a copy: the longest row, the screen and the labels of the new clips. -1 without an organiser.
SInt32 MOVIE_ORGANIZER__Update_MO____for___N_E_W___INSTANCES___copied_from_Timeline_to_MO__1004(
    WindowRef organiserWindow, WindowRef timelineWindow);

// The first row of the kind whose creation time lies within 0.000001 s of creationTime and whose
// non-empty name equals name exactly (hidden rows purged first); 0 when none or for an empty name
// or a time of 0.
SInt32 get_row_number_with_name_and_time(Movie_Organiser_Class__& organiser, CFStringRef name, double creationTime,
                                         SInt32 rowKind);
