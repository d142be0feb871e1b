#include "core/undo_flags.h"

namespace {

SInt32 sg_undo_flags[4] = {};

}  // namespace

void Set_Undo_Flags(SInt32 a, SInt32 b, SInt32 c, SInt32 d)
{
    sg_undo_flags[0] = a;
    sg_undo_flags[1] = b;
    sg_undo_flags[2] = c;
    sg_undo_flags[3] = d;
}

void Get_Undo_Flags(SInt32& a, SInt32& b, SInt32& c, SInt32& d)
{
    a = sg_undo_flags[0];
    b = sg_undo_flags[1];
    c = sg_undo_flags[2];
    d = sg_undo_flags[3];
}
