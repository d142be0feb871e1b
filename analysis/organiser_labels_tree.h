// The labels tree of a movie organiser: its labels master list window, made from the labels of its
// clips when it has none, and filled with the label paths of clips just copied in or of a whole
// timeline. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class Movie_Organiser_Class__;

// The organiser's labels tree, made from the paths of its clips' labels when it has none (or its
// window is gone); null when it cannot be made.
WindowRef Movie_Organiser_Labels_Tree(Movie_Organiser_Class__& organiser);
// Adds the label paths of the clips without the existing mark that the tree does not hold yet,
// sorting the tree when it added any. 0; -1 when the tree cannot be made.
SInt32 Movie_Organiser_LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List(
    Movie_Organiser_Class__& organiser);
// After clips came from the timeline window: the organiser's longest row and screen, then every
// label path of the timeline's instances into the organiser's labels tree (sorted when any was
// added), and the lines of the timeline's labels menu list that the organiser's lacks into that
// list. -1 without an organiser, else 0.
SInt32 MOVIE_ORGANIZER__Update_MO_after_instances_copied_from_Timeline_to_MO__906(WindowRef organiserWindow,
                                                                                  WindowRef timelineWindow);
// The menu command: the front organiser's labels tree takes every label of the front timeline and
// comes to the front. "Could not find a Movie Organizer." or "Could not find a Timeline." when
// either is missing. 0.
SInt32 Update_Movie_Organizer_labels_tree_with_all_labels_from_Timeline__1004();
