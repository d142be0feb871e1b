#include "organiser_model.h"

#include "core/console.h"
#include "diagnostics/activity_log.h"
#include "platform/cf/base64.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/number.h"

#include <vector>

namespace {

void logActivity(CFStringRef line)
{
    if (KQLogActivity::allow_logging())
        KQLogActivity::KQLogToFile(line);
}

CFRef<CFNumberRef> number(SInt32 value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value));
}

// The value as a whole number; false when it is no number.
bool integerOf(const void* value, SInt32* out)
{
    const auto* n = dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(value));
    return n && CFNumberGetValue(n, kCFNumberSInt32Type, out);
}

CFMutableDictionaryRef newDictionary()
{
    return CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                     &kCFTypeDictionaryValueCallBacks);
}

}  // namespace

CFMutableArrayRef Movie_Organiser_Class__::saveInstanceDrawings() const
{
    logActivity(CFSTR("saveInstanceDrawings"));
    CFMutableArrayRef drawings = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    for (SInt32 r = 1; r <= Nu_Rows(); ++r) {
        const ROW_movie_organiser* row = Get_Row(r);
        for (SInt32 c = 1; c <= row->Nu_Instances(); ++c) {
            KQDrawing* drawing = row->Get_Instance(c)->drawing();
            if (!drawing || drawing->isEmpty())
                continue;
            const auto entry = CFRef<CFMutableDictionaryRef>::adopt(newDictionary());
            CFDictionarySetValue(entry.get(), CFSTR("row"), number(r).get());
            CFDictionarySetValue(entry.get(), CFSTR("instance"), number(c).get());
            CFDictionarySetValue(entry.get(), CFSTR("drawing"), static_cast<NSObject*>(drawing));
            CFArrayAppendValue(drawings, entry.get());
        }
    }
    return drawings;
}

CFMutableDictionaryRef Movie_Organiser_Class__::saveDrawingRows() const
{
    logActivity(CFSTR("saveDrawingRows"));
    CFMutableDictionaryRef drawings = newDictionary();
    for (SInt32 r = 1; r <= Nu_Rows(); ++r) {
        const ROW_movie_organiser* row = Get_Row(r);
        if (row->c_row_type == MOVIE_ORGANISER_ROW_TYPE__DRAWING && row->drawing())
            CFDictionarySetValue(drawings, number(r).get(), static_cast<NSObject*>(row->drawing()));
    }
    return drawings;
}

CFStringRef Movie_Organiser_Class__::serialize() const
{
    logActivity(CFSTR("serialize"));
    const auto instances = CFRef<CFMutableArrayRef>::adopt(saveInstanceDrawings());
    const auto rows = CFRef<CFMutableDictionaryRef>::adopt(saveDrawingRows());
    const auto root = CFRef<CFMutableDictionaryRef>::adopt(newDictionary());
    CFDictionarySetValue(root.get(), CFSTR("instanceDrawings"), instances.get());
    CFDictionarySetValue(root.get(), CFSTR("drawingRows"), rows.get());
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(root.get(), nullptr));
    if (!data)
        return CFStringCreateWithUTF8("");
    const UInt8* bytes = CFDataGetBytePtr(data.get());
    return CFStringCreateWithUTF8(
        platform::base64Encode(std::vector<UInt8>(bytes, bytes + CFDataGetLength(data.get()))));
}

void Movie_Organiser_Class__::loadInstanceDrawings(CFArrayRef drawings)
{
    logActivity(CFSTR("loadInstanceDrawings"));
    for (CFIndex i = 0; i < CFArrayGetCount(drawings); ++i) {
        const auto* entry = dynamic_cast<const NSDictionary*>(
            static_cast<const NSObject*>(CFArrayGetValueAtIndex(drawings, i)));
        SInt32 row = 0;
        SInt32 clip = 0;
        if (!entry || !integerOf(CFDictionaryGetValue(entry, CFSTR("row")), &row) ||
            !integerOf(CFDictionaryGetValue(entry, CFSTR("instance")), &clip))
            continue;
        auto* drawing = dynamic_cast<KQDrawing*>(
            const_cast<NSObject*>(static_cast<const NSObject*>(CFDictionaryGetValue(entry, CFSTR("drawing")))));
        if (INSTANCE_class_Movie_Organiser* instance = Get_Instance(row, clip))
            instance->setDrawing(drawing);
    }
}

void Movie_Organiser_Class__::loadDrawingRows(CFDictionaryRef drawings)
{
    logActivity(CFSTR("loadDrawingRows"));
    const CFIndex count = CFDictionaryGetCount(drawings);
    std::vector<const void*> keys(count);
    std::vector<const void*> values(count);
    CFDictionaryGetKeysAndValues(drawings, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i) {
        SInt32 row = 0;
        auto* drawing = dynamic_cast<KQDrawing*>(const_cast<NSObject*>(static_cast<const NSObject*>(values[i])));
        if (!integerOf(keys[i], &row) || !drawing)
            continue;
        if (ROW_movie_organiser* target = Get_Row(row))
            target->setDrawing(drawing);
        else
            Show_cStr("row >> loadDrawingRows", 1);
    }
}

bool Movie_Organiser_Class__::deserialize(CFStringRef text)
{
    logActivity(CFSTR("deserialize"));
    if (!text || CFStringGetLength(text) == 0)
        return true;
    const auto bytes = platform::base64Decode(CFStringToUTF8(text));
    if (!bytes)
        return false;
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(kCFAllocatorDefault, bytes->data(), static_cast<CFIndex>(bytes->size())));
    const auto* root = dynamic_cast<const NSDictionary*>(NSKeyedUnarchiver::unarchivedObjectOfClasses(
        {&kNSDictionaryArchiveClass, &kNSArrayArchiveClass, &kNSStringArchiveClass, &kNSNumberArchiveClass,
         &kNSDataArchiveClass, &KQDrawing::kArchiveClass},
        data.get(), nullptr));
    if (!root)
        return false;
    if (const auto* instances = dynamic_cast<const NSArray*>(
            static_cast<const NSObject*>(CFDictionaryGetValue(root, CFSTR("instanceDrawings")))))
        loadInstanceDrawings(instances);
    if (const auto* rows = dynamic_cast<const NSDictionary*>(
            static_cast<const NSObject*>(CFDictionaryGetValue(root, CFSTR("drawingRows")))))
        loadDrawingRows(rows);
    return true;
}
