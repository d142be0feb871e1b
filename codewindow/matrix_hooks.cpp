#include "codewindow/matrix_hooks.h"

CodeWindowMatrixHooks& codeWindowMatrixHooks()
{
    static CodeWindowMatrixHooks hooks;
    return hooks;
}
