#include "movie/instance_edit_hooks.h"

InstanceEditHooks& instanceEditHooks()
{
    static InstanceEditHooks hooks;
    return hooks;
}
