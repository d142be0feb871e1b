#include "core/print_settings.h"

#include "core/services.h"

#include <algorithm>

void kq_setGlobalPrintPreferences(PMPrintSession session)
{
    if (session)
        coreServices().Get_PageFormat_for_Printing(session);
}

CGRect kq_maximallyFitContentOfSize(PMPrintSession session, CGSize content, double* scale)
{
    PMRect paper;
    PMRect page;
    if (!session || content.width <= 0 || content.height <= 0 || PMGetAdjustedPaperRect(session, &paper) != kPMNoError ||
        PMGetAdjustedPageRect(session, &page) != kPMNoError)
        return CGRectZero;
    const double pageWidth = page.right - page.left;
    const double pageHeight = page.bottom - page.top;
    const double factor = std::min(pageWidth / content.width, pageHeight / content.height);
    if (scale)
        *scale = factor;
    const double width = content.width * factor;
    const double height = content.height * factor;
    const double left = page.left - paper.left + (pageWidth - width) / 2;
    const double bottom = paper.bottom - page.bottom + (pageHeight - height) / 2;
    return CGRectMake(left, bottom, width, height);
}
