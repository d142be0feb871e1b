// Each transforming selector is an affine map, stored = time * scale + offset.
#include "time_transform.h"

#include <iterator>

namespace {

struct Affine {
    double scale;
    double offset;
};

constexpr Affine kTransforms[] = {
    {1.5, 17.0},   // selector 1
    {2.25, 3.5},   // 2
    {3.0, 101.0},  // 3
    {1.25, 42.0},  // 4
    {4.5, 7.25},   // 5
    {2.75, 61.0},  // any selector outside 0 to 6
};

bool leavesUnchanged(SInt32 selector)
{
    return selector == 0 || selector == 6;
}

const Affine& transformOf(SInt32 selector)
{
    if (selector >= 1 && selector <= 5)
        return kTransforms[selector - 1];
    return kTransforms[std::size(kTransforms) - 1];
}

}  // namespace

SInt32 KQGetRandomWobValue()
{
    return 0;
}

double KQWobSave(double time, SInt32 selector)
{
    if (leavesUnchanged(selector))
        return time;
    const Affine& transform = transformOf(selector);
    return time * transform.scale + transform.offset;
}

double KQWobLoad(double stored, SInt32 selector)
{
    if (leavesUnchanged(selector))
        return stored;
    const Affine& transform = transformOf(selector);
    return (stored - transform.offset) / transform.scale;
}
