#include "ui/controls/popup_button_wx.h"

#include <algorithm>

void PopUpButton_WX::update_size()
{
    const NSRect former = frame();
    const NSInteger selected = indexOfSelectedItem();
    CGFloat width = former.size.width;
    for (NSInteger i = 0; i < numberOfItems(); ++i) {
        selectItemAtIndex(i);
        sizeToFit();
        width = std::max(width, frame().size.width);
    }
    selectItemAtIndex(selected);
    if (width > 0)
        setFrame(NSMakeRect(former.origin.x, former.origin.y, width, former.size.height));
}
