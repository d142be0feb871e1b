// Apple event descriptors: a type code and a data handle. Only the null descriptor is made here;
// no Apple event or script component exists on this system.
#pragma once

#include "platform/toolbox/memory.h"
#include "platform/cf/types.h"

using DescType = OSType;
constexpr DescType typeNull = 0x6E756C6C;   // 'null'

struct AEDesc {
    DescType descriptorType;
    Handle dataHandle;
};
