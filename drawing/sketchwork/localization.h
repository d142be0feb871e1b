// The application's localised text for a key of its string table.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/string.h"

namespace sketchwork {

CFRef<CFStringRef> localizedString(CFStringRef key);

}  // namespace sketchwork
