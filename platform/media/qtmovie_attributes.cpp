// The attributes, selection and live-movie registry of QTMovie.
#include "platform/media/qtmovie.h"

#include "platform/cf/number.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

const CFStringRef QTMovieFileNameAttribute = CFSTR("QTMovieFileNameAttribute");
const CFStringRef QTMovieLoopsAttribute = CFSTR("QTMovieLoopsAttribute");
const CFStringRef QTMovieOpenForPlaybackAttribute = CFSTR("QTMovieOpenForPlaybackAttribute");
const CFStringRef QTMovieOpenAsyncOKAttribute = CFSTR("QTMovieOpenAsyncOKAttribute");
const CFStringRef QTMovieIsActiveAttribute = CFSTR("QTMovieIsActiveAttribute");
const CFStringRef QTMovieAskUnresolvedDataRefsAttribute = CFSTR("QTMovieAskUnresolvedDataRefsAttribute");
const CFStringRef QTMovieFrameImageHighQuality = CFSTR("QTMovieFrameImageHighQuality");
const CFStringRef QTMovieFrameImageDeinterlaceFields = CFSTR("QTMovieFrameImageDeinterlaceFields");
const CFStringRef QTMovieLoadStateAttribute = CFSTR("QTMovieLoadStateAttribute");
const CFStringRef QTMovieEditableAttribute = CFSTR("QTMovieEditableAttribute");
const CFStringRef QTMoviePlaysSelectionOnlyAttribute = CFSTR("QTMoviePlaysSelectionOnlyAttribute");
const CFStringRef QTMovieRateAttribute = CFSTR("QTMovieRateAttribute");
const CFStringRef QTMovieVolumeAttribute = CFSTR("QTMovieVolumeAttribute");
const CFStringRef QTMovieMutedAttribute = CFSTR("QTMovieMutedAttribute");
const CFStringRef QTMoviePreferredRateAttribute = CFSTR("QTMoviePreferredRateAttribute");
const CFStringRef QTMovieTimeScaleAttribute = CFSTR("QTMovieTimeScaleAttribute");
const CFStringRef QTMovieNaturalSizeAttribute = CFSTR("QTMovieNaturalSizeAttribute");
const CFStringRef QTMovieCurrentSizeAttribute = CFSTR("QTMovieCurrentSizeAttribute");
const CFStringRef QTMovieDurationAttribute = CFSTR("QTMovieDurationAttribute");
const CFStringRef QTMovieCurrentTimeAttribute = CFSTR("QTMovieCurrentTimeAttribute");
const CFStringRef QTMovieHasVideoAttribute = CFSTR("QTMovieHasVideoAttribute");
const CFStringRef QTMovieHasAudioAttribute = CFSTR("QTMovieHasAudioAttribute");

namespace {

std::mutex sLiveLock;
std::set<const QTMovie*> sLiveMovies;

bool is(CFStringRef key, CFStringRef name)
{
    return CFEqual(key, name);
}

bool boolOf(CFTypeRef value)
{
    return value && CFGetTypeID(value) == CFBooleanGetTypeID() ? CFBooleanGetValue(static_cast<CFBooleanRef>(value))
                                                              : false;
}

bool isNumber(CFTypeRef value)
{
    return value && CFGetTypeID(value) == CFNumberGetTypeID();
}

double doubleOf(CFTypeRef value)
{
    double number = 0;
    if (isNumber(value))
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
    return number;
}

CFTypeRef boolean(bool value)
{
    return value ? kCFBooleanTrue : kCFBooleanFalse;
}

CFTypeRef number(double value)
{
    return NSNumber::numberWithDouble(value);
}

CFTypeRef sizeValue(NSSize size)
{
    CFMutableDictionaryRef dictionary =
        CFDictionaryCreateMutable(nullptr, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(dictionary, CFSTR("width"), number(size.width));
    CFDictionarySetValue(dictionary, CFSTR("height"), number(size.height));
    return CFAutorelease(dictionary);
}

bool sizeOf(CFTypeRef value, NSSize& size)
{
    if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID())
        return false;
    auto dictionary = static_cast<CFDictionaryRef>(value);
    CFTypeRef width = CFDictionaryGetValue(dictionary, CFSTR("width"));
    CFTypeRef height = CFDictionaryGetValue(dictionary, CFSTR("height"));
    if (!isNumber(width) || !isNumber(height))
        return false;
    size = NSMakeSize(doubleOf(width), doubleOf(height));
    return true;
}

bool hasTrackOf(Movie movie, OSType type, OSType alternative)
{
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        if (OSType found = GetTrackMediaType(GetMovieIndTrack(movie, i)); found == type || found == alternative)
            return true;
    return false;
}

// The attributes that the movie itself answers.
const CFStringRef kKnownKeys[] = {
    QTMovieFileNameAttribute, QTMovieLoopsAttribute, QTMovieIsActiveAttribute, QTMovieLoadStateAttribute,
    QTMovieEditableAttribute, QTMoviePlaysSelectionOnlyAttribute, QTMovieRateAttribute, QTMovieVolumeAttribute,
    QTMovieMutedAttribute, QTMoviePreferredRateAttribute, QTMovieTimeScaleAttribute, QTMovieNaturalSizeAttribute,
    QTMovieCurrentSizeAttribute, QTMovieDurationAttribute, QTMovieCurrentTimeAttribute, QTMovieHasVideoAttribute,
    QTMovieHasAudioAttribute,
};

}  // namespace

namespace platform::media {

void registerLiveMovie(const QTMovie* movie, bool live)
{
    std::lock_guard lock(sLiveLock);
    if (live)
        sLiveMovies.insert(movie);
    else
        sLiveMovies.erase(movie);
}

}  // namespace platform::media

QTMovie* QTMovie::liveMovieWithAddress(UInt64 address)
{
    std::lock_guard lock(sLiveLock);
    auto found = std::find_if(sLiveMovies.begin(), sLiveMovies.end(),
                              [address](const QTMovie* movie) { return reinterpret_cast<UInt64>(movie) == address; });
    return found != sLiveMovies.end() ? const_cast<QTMovie*>(*found) : nullptr;
}

QTMovie* QTMovie::initWithAttributes_error(CFDictionaryRef attributes, OSErr* error)
{
    if (error)
        *error = noErr;
    CFTypeRef file = CFDictionaryGetValue(attributes, QTMovieFileNameAttribute);
    QTMovie* movie = nullptr;
    if (file && CFGetTypeID(file) == CFStringGetTypeID()) {
        std::string path = CFStringToUTF8(static_cast<CFStringRef>(file));
        Movie opened = nullptr;
        OSErr result = NewMovieFromPath(path, &opened);
        if (result != noErr || !opened) {
            if (error)
                *error = result != noErr ? result : noMovieFound;
            return nullptr;
        }
        movie = new QTMovie(opened, path);
    } else {
        movie = new QTMovie(NewMovie(0), "");
        movie->editable_ = true;
    }
    CFIndex count = CFDictionaryGetCount(attributes);
    std::vector<const void*> keys(static_cast<std::size_t>(count)), values(static_cast<std::size_t>(count));
    CFDictionaryGetKeysAndValues(attributes, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i)
        if (!CFEqual(keys[i], QTMovieFileNameAttribute))
            movie->setAttribute_forKey(values[i], static_cast<CFStringRef>(keys[i]));
    return movie;
}

CFTypeRef QTMovie::attributeForKey(CFStringRef key) const
{
    if (!key)
        return nullptr;
    if (is(key, QTMovieFileNameAttribute))
        return file_.empty() ? nullptr : CFAutorelease(CFStringCreateWithUTF8(file_));
    if (is(key, QTMovieLoopsAttribute))
        return boolean(loops());
    if (is(key, QTMovieIsActiveAttribute))
        return boolean(GetMovieActive(movie_));
    if (is(key, QTMovieLoadStateAttribute))
        return number(movie_ ? QTMovieLoadStateComplete : QTMovieLoadStateError);
    if (is(key, QTMovieEditableAttribute))
        return boolean(editable_);
    if (is(key, QTMoviePlaysSelectionOnlyAttribute))
        return boolean(playsSelectionOnly_);
    if (is(key, QTMovieRateAttribute))
        return number(rate());
    if (is(key, QTMovieVolumeAttribute))
        return number(volume());
    if (is(key, QTMovieMutedAttribute))
        return boolean(muted());
    if (is(key, QTMoviePreferredRateAttribute))
        return number(Fix2X(GetMoviePreferredRate(movie_)));
    if (is(key, QTMovieTimeScaleAttribute))
        return number(GetMovieTimeScale(movie_));
    if (is(key, QTMovieNaturalSizeAttribute))
        return sizeValue(naturalSize());
    if (is(key, QTMovieCurrentSizeAttribute))
        return sizeValue(currentSize());
    if (is(key, QTMovieDurationAttribute))
        return QTStringFromTime(duration());
    if (is(key, QTMovieCurrentTimeAttribute))
        return QTStringFromTime(currentTime());
    if (is(key, QTMovieHasVideoAttribute))
        return boolean(hasTrackOf(movie_, VideoMediaType, MPEGMediaType));
    if (is(key, QTMovieHasAudioAttribute))
        return boolean(hasTrackOf(movie_, SoundMediaType, SoundMediaType));
    return otherAttributes_ ? CFDictionaryGetValue(otherAttributes_, key) : nullptr;
}

void QTMovie::setAttribute_forKey(CFTypeRef value, CFStringRef key)
{
    if (!key || !value)
        return;
    if (is(key, QTMovieLoopsAttribute))
        setLoops(boolOf(value));
    else if (is(key, QTMovieIsActiveAttribute))
        SetMovieActive(movie_, boolOf(value));
    else if (is(key, QTMovieEditableAttribute))
        editable_ = boolOf(value);
    else if (is(key, QTMoviePlaysSelectionOnlyAttribute))
        setPlaysSelectionOnly(boolOf(value));
    else if (is(key, QTMovieRateAttribute) && isNumber(value))
        setRate(static_cast<float>(doubleOf(value)));
    else if (is(key, QTMovieVolumeAttribute) && isNumber(value))
        setVolume(static_cast<float>(doubleOf(value)));
    else if (is(key, QTMovieMutedAttribute))
        setMuted(boolOf(value));
    else if (is(key, QTMoviePreferredRateAttribute) && isNumber(value))
        SetMoviePreferredRate(movie_, X2Fix(doubleOf(value)));
    else if (is(key, QTMovieTimeScaleAttribute) && isNumber(value))
        SetMovieTimeScale(movie_, static_cast<TimeScale>(doubleOf(value)));
    else if (NSSize size; is(key, QTMovieCurrentSizeAttribute) && sizeOf(value, size))
        setCurrentSize(size);
    else if (is(key, QTMovieCurrentTimeAttribute) && CFGetTypeID(value) == CFStringGetTypeID())
        setCurrentTime(QTTimeFromString(static_cast<CFStringRef>(value)));
    else if (std::none_of(std::begin(kKnownKeys), std::end(kKnownKeys), [key](CFStringRef known) { return is(key, known); })) {
        if (!otherAttributes_)
            otherAttributes_ = CFRef<CFMutableDictionaryRef>::adopt(
                CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(otherAttributes_, key, value);
        if (is(key, QTMovieFrameImageDeinterlaceFields))
            SetMoviePlayHints(movie_, boolOf(value) ? long(hintsDeinterlaceFields) : 0L, hintsDeinterlaceFields);
        if (is(key, QTMovieFrameImageHighQuality))
            SetMoviePlayHints(movie_, boolOf(value) ? long(hintsHighQuality) : 0L, hintsHighQuality);
    }
}

CFDictionaryRef QTMovie::movieAttributes() const
{
    CFMutableDictionaryRef all = otherAttributes_
                                     ? CFDictionaryCreateMutableCopy(nullptr, 0, otherAttributes_)
                                     : CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                                 &kCFTypeDictionaryValueCallBacks);
    for (CFStringRef key : kKnownKeys)
        if (CFTypeRef value = attributeForKey(key))
            CFDictionarySetValue(all, key, value);
    return static_cast<CFDictionaryRef>(CFAutorelease(all));
}

void QTMovie::setMuted(bool muted)
{
    if (muted == this->muted())
        return;
    if (muted) {
        mutedVolume_ = GetMovieVolume(movie_);
        SetMovieVolume(movie_, 0);
    } else {
        SetMovieVolume(movie_, mutedVolume_);
        mutedVolume_ = -1;
    }
}

NSSize QTMovie::currentSize() const
{
    Rect box{};
    GetMovieBox(movie_, &box);
    return NSMakeSize(box.right - box.left, box.bottom - box.top);
}

void QTMovie::setCurrentSize(NSSize size)
{
    Rect box{};
    GetMovieBox(movie_, &box);
    auto extent = [](double value) { return static_cast<SInt16>(std::clamp(std::lround(value), 0L, 32767L)); };
    box.right = static_cast<SInt16>(std::clamp(box.left + extent(size.width), -32768, 32767));
    box.bottom = static_cast<SInt16>(std::clamp(box.top + extent(size.height), -32768, 32767));
    SetMovieBox(movie_, &box);
}

NSSize QTMovie::naturalSize() const
{
    Rect bounds{};
    GetMovieNaturalBoundsRect(movie_, &bounds);
    return NSMakeSize(bounds.right - bounds.left, bounds.bottom - bounds.top);
}

void QTMovie::setSelection(QTTimeRange selection)
{
    selection_ = selection;
    applyActiveSegment();
}

void QTMovie::setPlaysSelectionOnly(bool only)
{
    playsSelectionOnly_ = only;
    applyActiveSegment();
}

void QTMovie::applyActiveSegment()
{
    double start = 0, length = 0;
    const TimeScale scale = GetMovieTimeScale(movie_);
    if (!playsSelectionOnly_ || !QTGetTimeInterval(selection_.time, &start)
        || !QTGetTimeInterval(selection_.duration, &length) || length <= 0) {
        SetMovieActiveSegment(movie_, -1, 0);
        return;
    }
    SetMovieActiveSegment(movie_, static_cast<TimeValue>(std::lround(start * scale)),
                          static_cast<TimeValue>(std::lround(length * scale)));
}
