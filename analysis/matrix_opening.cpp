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

WindowRef Create_Live_Code_Matrix(WindowRef, SInt32)
{
    return notAvailable(CFSTR("Live Code Matrix"));
}
