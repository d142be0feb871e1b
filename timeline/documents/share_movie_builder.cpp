#include "timeline/documents/share_movie_builder.h"

#include "core/console.h"
#include "platform/appkit/event_pump.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "platform/toolbox/files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool sg_building_share_movie = false;

CFStringRef stringAt(CFArrayRef list, CFIndex index)
{
    if (index < 0 || index >= CFArrayGetCount(list))
        return nullptr;
    const CFTypeRef value = CFArrayGetValueAtIndex(list, index);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}

// The part of the URL text when its file exists and holds a movie with a duration; null otherwise.
QTMovie* openPart(CFStringRef urlText)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, urlText, nullptr));
    FSRef file{};
    if (!url || !CFURLGetFSRef(url.get(), &file))
        return nullptr;
    platform::eventPump().runUntilEvent(0);
    QTMovie* part = QTMovie::movieWithURL(url.get());
    if (!part || part->duration().timeValue <= 0 || part->duration().timeScale <= 0)
        return nullptr;
    return part;
}

// Appends the part at the end of the target, less the cut seconds at its end.
void appendPart(QTMovie& target, const QTMovie& part, double cut)
{
    const QTTime duration = part.duration();
    long long length = duration.timeValue - std::llround(cut * duration.timeScale);
    if (length < 0) {
        Show_cStr("source duration < 0", 1);
        length = 0;
    }
    target.insertSegmentOfMovie_timeRange_atTime(
        &part, QTMakeTimeRange(QTMakeTime(0, duration.timeScale), QTMakeTime(length, duration.timeScale)), target.duration());
}

}  // namespace

double TIMELINE_SHARE__Cut_Seconds(CFStringRef text)
{
    if (!text)
        return 0;
    const double value = std::strtod(CFStringToUTF8(text).c_str(), nullptr);
    return std::isfinite(value) && value > 0 ? value : 0;
}

Movie TIMELINE_SHARE__Create_Movie_from_Array_of_CFURLs(CFRef<QTMovie*>* movie, CFArrayRef partURLs, CFArrayRef cutTimes,
                                                      SInt32 firstPart, SInt32* lastPartAdded, double* firstCutTime)
{
    *firstCutTime = 0;
    *lastPartAdded = 0;
    *movie = CFRef<QTMovie*>();
    if (!partURLs || !cutTimes || sg_building_share_movie || CFArrayGetCount(partURLs) == 0)
        return nullptr;
    sg_building_share_movie = true;
    const auto none = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    OSErr made = noErr;
    *movie = CFRef<QTMovie*>::adopt(QTMovie::initWithAttributes_error(none.get(), &made));
    QTMovie* target = movie->get();
    if (!target) {
        sg_building_share_movie = false;
        return nullptr;
    }
    target->setEditable(true);
    if (firstPart > 0 && CFArrayGetCount(cutTimes) >= firstPart)
        *firstCutTime = TIMELINE_SHARE__Cut_Seconds(stringAt(cutTimes, firstPart - 1));
    for (CFIndex n = std::max<SInt32>(firstPart, 1); n <= CFArrayGetCount(partURLs); ++n) {
        const CFStringRef urlText = stringAt(partURLs, n - 1);
        if (!urlText)
            continue;
        QTMovie* part = openPart(urlText);
        if (!part)
            break;
        appendPart(*target, *part, TIMELINE_SHARE__Cut_Seconds(stringAt(cutTimes, n)));
        *lastPartAdded = static_cast<SInt32>(n);
    }
    sg_building_share_movie = false;
    return target->quickTimeMovie();
}
