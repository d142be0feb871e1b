#pragma once

#include "platform/cf/string.h"

#include <optional>

class PREP_ITEM__Super_Class__;

// The timeline XML, for the source, of the list's clips laid into a new hidden timeline with the
// time scale, which is closed again (the XML may be null); none when no timeline could be made.
std::optional<CFRef<CFStringRef>> FENWY__Clips_Timeline_XML(const PREP_ITEM__Super_Class__& list, long timeScale,
                                                           CFStringRef source, bool includeInstanceNotes);
