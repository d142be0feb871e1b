#include "core/developer_mode.h"

namespace {
bool gDeveloperMode = false;
}  // namespace

bool KQDeveloperMode()
{
    return gDeveloperMode;
}

void KQSetDeveloperMode(bool on)
{
    gDeveloperMode = on;
}
