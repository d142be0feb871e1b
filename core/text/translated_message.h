// A message translated into the interface language, held.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/string.h"

CFRef<CFStringRef> translatedMessage(CFStringRef english);
