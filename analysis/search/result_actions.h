// What the find window does with its results: a new movie of their instances, or their instances
// as rows of the front sorter or clips of the front movie organiser. Main thread only.
#pragma once

#include "objects/instance_data.h"
#include "objects/older_timeline.h"

#include <vector>

class SearchResultsViewController_XB;

// What an action takes of the selected results (a collapsed selected group stands for all its
// results), else of every result: their timeline instances, or the plain values of their timeline
// instances, sorter rows and organiser clips. With no results, or none that gives one, the user is
// told and nothing is taken; when some give none, the user chooses to go on with the others or not.
std::vector<TimelineInstance_XB*> f_userSelectedInstanceResults(SearchResultsViewController_XB& results);
std::vector<KQInstanceData*> f_userSelectedInstanceData(SearchResultsViewController_XB& results);

// A new movie of the instances, in order. 0; -1 when none gave a movie item.
SInt32 f_makeMovieFromInstances(const std::vector<TimelineInstance_XB*>& instances);
// A new movie of the plain values (results of timeline files not open, sorter rows, organiser
// clips), in order, each cut from its movie file; values whose movie file is missing are left out.
// 0; -1 when none gave a movie item.
SInt32 f_makeMovieFromInstanceData(const std::vector<KQInstanceData*>& instances);
// The instances, in order, as new rows of the front visible sorter (a new one when there is none).
void f_sendResultsToSorter(const std::vector<KQInstanceData*>& instances);
// The instances, in order, as clips of the front visible movie organiser (a new one when there is
// none); the clips of one code share a row.
void f_sendResultsToOrganiser(const std::vector<KQInstanceData*>& instances);
