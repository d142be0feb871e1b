#include "analysis/matrix_opening.h"

#include "core/translation.h"
#include "ui/command_not_available.h"

namespace {

WindowRef notAvailable(CFStringRef item)
{
    Command_Not_Available_Yet(KQTranslate(CFSTR("Matrix"), nullptr), KQTranslate(item, nullptr));
    return nullptr;
}

}  // namespace

WindowRef MATRIX__create2(WindowRef)
{
    return notAvailable(CFSTR("New Matrix"));
}

WindowRef MATRIX__open(CFURLRef, WindowRef)
{
    return notAvailable(CFSTR("Open Matrix"));
}

WindowRef Create_Live_Code_Matrix(WindowRef, SInt32)
{
    return notAvailable(CFSTR("Live Code Matrix"));
}
