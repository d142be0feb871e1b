// The Edit menu's Copy, Cut and Paste on the selection of a text view, through the clipboard's
// text. Cut and Paste change nothing in a view that is not editable. Main thread only.
#pragma once

#include "platform/appkit/text/text_view.h"

void TEXT_VIEW__Copy_Selection(const NSTextView& view);
void TEXT_VIEW__Cut_Selection(NSTextView& view);
// False, with nothing changed, when the clipboard holds no text.
bool TEXT_VIEW__Paste_over_Selection(NSTextView& view);
