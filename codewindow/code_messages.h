// Code messages from other copies of the program, handed over by the communication servers on the
// main thread: a button of the sender went down or up, or the sender released all its buttons
// (Tab). Every open code window, of either kind, responds (codewindow/abstract_code_window.h);
// nothing is sent back. The message format is in codewindow/legacy/code_input_messages.h.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

// 0; -1 for no text, -2 for an empty one. A text without a "CD_MSG" element, or with neither a
// name and a readable state nor a Tab other than 0, changes nothing.
SInt32 CODE_INPUT__Respond_to_COMM_Code_Message(CFStringRef message);
// The button's new state to the open code windows whose title equals the window name (all for a
// null one). 0.
SInt32 CODE_INPUT__Respond_to_COMM_Code_Message_with_Button_Name_and_State(CFStringRef windowName,
                                                                         CFStringRef buttonName, SInt32 state,
                                                                         const Rect& rect);
SInt32 CODE_INPUT__Respond_to_COMM_Code_Message_with_Button_Name_and_State(CFStringRef buttonName, SInt32 state,
                                                                         const Rect& rect);
