#include "output_printing.h"

#include "core/window_types.h"
#include "moviemaking/outputs/output_window.h"
#include "platform/appkit/printing.h"

#include <algorithm>

namespace {

SInt32 pageWidth(const PMRect& printRect)
{
    return std::max(1, static_cast<int>(printRect.right - printRect.left));
}

SInt32 pageHeight(const PMRect& printRect)
{
    return std::max(1, static_cast<int>(printRect.bottom - printRect.top));
}

}  // namespace

SInt32 OUTPUT__Count_Pages(WindowRef window, const PMRect& printRect)
{
    const OUTPUT_Class__* output = OUTPUT_Class__::of(window);
    return output ? output->Get_Page(0, pageWidth(printRect), pageHeight(printRect)).total : 0;
}

void OUTPUT__Print_Page(WindowRef window, UInt32 n, CGContext* context, const PMRect& printRect, const PMRect& paper)
{
    const OUTPUT_Class__* output = OUTPUT_Class__::of(window);
    if (!output)
        return;
    const OutputPage page = output->Get_Page(static_cast<SInt32>(n), pageWidth(printRect), pageHeight(printRect));
    if (page.first == 0)
        return;
    const CGFloat left = printRect.left - paper.left;
    const CGFloat top = paper.bottom - printRect.top;   // counted up from the paper's foot
    CGContextSaveGState(context);
    CGContextClipToRect(context, CGRectMake(left, top - pageHeight(printRect), pageWidth(printRect), pageHeight(printRect)));
    output->Draw_Sections(context, page.first, page.last, left - page.rect.left, top + page.rect.top);
    CGContextRestoreGState(context);
}
