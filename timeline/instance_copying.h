// Copying what an instance carries besides its times, between records of any timelines.
#pragma once

#include "timeline/instance.h"

namespace timeline {

// Appends the source's free text to the target's, " " and a carriage return between them; a
// target without a free text takes a copy.
void appendFreeText(const instance_STRUCT& source, instance_STRUCT& target);
// What a copy of an instance takes from its source: the visible labels, the free text and the
// fields of the movie part it was recorded in.
void copyInstanceContent(const instance_STRUCT& source, instance_STRUCT& target);

}  // namespace timeline
