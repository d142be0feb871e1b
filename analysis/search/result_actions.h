// What the find window does with its results: a new movie of their instances, or their instances
// as rows of the front sorter or clips of the front movie organiser. Main thread only.
#pragma once

#include "objects/older_timeline.h"

#include <vector>

class SearchResultsViewController_XB;

// The timeline instances an action takes: those of the selected results (a collapsed selected group
// stands for all its results), else of every result. With no results, or none with an instance,
// the user is told and nothing is taken; when some have none, the user chooses to go on with the
// others or not.
std::vector<TimelineInstance_XB*> f_userSelectedInstanceResults(SearchResultsViewController_XB& results);

// A new movie of the instances, in order. 0; -1 when none gave a movie item.
SInt32 f_makeMovieFromInstances(const std::vector<TimelineInstance_XB*>& instances);
// The instances, in order, as new rows of the front visible sorter (a new one when there is none).
void f_sendInstancesToSorter(const std::vector<TimelineInstance_XB*>& instances);
// The instances, in order, as clips of the front movie organiser (a new one when there is none).
void f_sendInstancesToOrganiser(const std::vector<TimelineInstance_XB*>& instances);
