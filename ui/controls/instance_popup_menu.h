// The label menu of an instance in its drawn form: a drawn popup menu (ui/controls/drawn_popup_menu.h) of a
// few fixed items and then one item per label, each marked with picture 3005 when the instance
// carries the label once and 3010 when it carries it more often. Holding the control key, the
// analyst clicks label after label: each click is applied at once by the kind of the owner window
// (WindowKind::applyInstancePopupLabel), the marks follow, and the menu stays open until control
// is released, then ends without a choice. A fixed item clicked with control held ends the menu
// with that item as the choice. Main thread only.
#pragma once

#include "ui/controls/drawn_popup_menu.h"

// The fixed items before the first label item: 4 (three commands and a separator) while instances
// may carry free text, else 3. A menu with fewer fixed items lowers it while it is shown.
extern SInt32 g_num_menu_items_before_labels;
inline constexpr SInt32 kLabelMarkOnce = 3005;
inline constexpr SInt32 kLabelMarkMore = 3010;

class Instance_POPUP_Derived_POPUP_MENU_Class : public POPUP_MENU_class__ {
public:
    SInt32 Handle_CUSTOM_Loop_More_Override_function(Point mouse) override;
};

// The mark of an item for the number of the instance's visible labels with its text.
SInt32 Instance_Popup_Label_Mark(SInt32 count);
