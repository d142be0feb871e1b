#include "drawing/sketchwork/library_archive.h"

#include "drawing/sketchwork/angle.h"
#include "drawing/sketchwork/drawing.h"
#include "drawing/sketchwork/framed_container.h"
#include "drawing/sketchwork/managing_timeline.h"
#include "drawing/sketchwork/ruler.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/spline.h"
#include "drawing/sketchwork/stroked_object.h"
#include "drawing/sketchwork/text_box.h"
#include "platform/cf/array.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace sketchwork {

CFArrayRef decodeObjectList(NSCoder* decoder, CFStringRef key)
{
    if (!decoder->containsValueForKey(key))
        return nullptr;
    const NSObject* value = decoder->decodeObjectOfClasses_forKey(
        {&kNSArrayArchiveClass, &kZBFramedObjectArchiveClass, &kZBFramedContainerArchiveClass,
         &kZBSortDescriptorArchiveClass, &kZBTimelineInstanceArchiveClass, &kZBTimelineEventArchiveClass,
         &kZBManagingTimelineEventArchiveClass, &kZBTimelineArchiveClass, &kZBManagingTimelineArchiveClass,
         &kZBStrokedObjectArchiveClass, &kZBStrokedLineArchiveClass, &kZBSplineArchiveClass,
         &kZBShapedObjectArchiveClass, &kZBTextBoxArchiveClass,
         &kZBRulerArchiveClass, &kZBAngleArchiveClass, &kZBDrawingArchiveClass}, key);
    if (!value)
        return nullptr;
    if (CFGetTypeID(value) != CFArrayGetTypeID()) {
        decoder->failDecoding("an object list that is not a list");
        return nullptr;
    }
    return static_cast<CFArrayRef>(value);
}

std::optional<double> narrowedToFloat(double value, bool finiteOnly)
{
    if (std::isnan(value) || (finiteOnly && !std::isfinite(value)))
        return std::nullopt;
    return static_cast<float>(std::clamp<double>(value, -FLT_MAX, FLT_MAX));
}

void encodeFloat(NSCoder* coder, double value, CFStringRef key)
{
    coder->encodeDouble_forKey(narrowedToFloat(value, false).value_or(0), key);
}

double decodeFloat(NSCoder* decoder, CFStringRef key, const char* className)
{
    const double value = decoder->decodeDoubleForKey(key);
    if (std::isfinite(value) && std::fabs(value) <= FLT_MAX)
        return *narrowedToFloat(value, true);
    platform::developerLog(platform::LogLevel::Warning, "sketchwork",
                           "Warning: %s: decodeCGFloatForKey can't restore value for key %s due to exception: %s",
                           className, CFStringToUTF8(key).c_str(), "not a finite float");
    return 0;
}

}  // namespace sketchwork
