#include "codewindow/front_coding_mode.h"

// No code window is ever opened yet, so there is no front one to ask.
SInt32 CODING_MODE__Get_Coding_mode_of_front_Code_Window()
{
    return 0;
}
