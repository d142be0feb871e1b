#include "movie/quicktime_movie_helper.h"

#include "core/cocoa_support.h"
#include "core/error_log.h"
#include "platform/cf/array.h"

#include <array>
#include <string>

using core::cocoa::autoreleased;

CFStringRef QuickTimeMovieHelper_Cocoa::stringFromFourCharCode(FourCharCode code)
{
    std::string text;
    for (int shift = 0; shift < 32; shift += 8) {
        const char byte = static_cast<char>((code >> shift) & 0xFF);
        if (byte == 0)
            break;
        text.push_back(byte);
    }
    return autoreleased(CFStringCreateWithUTF8(text));
}

CFArrayRef QuickTimeMovieHelper_Cocoa::referringMovieList(QTMovie* movie)
{
    CFMutableArrayRef paths = autoreleased(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    Movie qtMovie = movie ? movie->quickTimeMovie() : nullptr;
    for (long index = 1; index <= GetMovieTrackCount(qtMovie); ++index) {
        Track track = GetMovieIndTrack(qtMovie, index);
        if (GetTrackMediaType(track) != VideoMediaType && GetTrackMediaType(track) != MPEGMediaType)
            continue;
        const long references = GetTrackDataRefCount(track);
        if (references == 0)
            break;
        for (long reference = 1; reference <= references; ++reference) {
            const std::string path = GetTrackDataRefPath(track, reference);
            if (path.empty())
                continue;
            CFStringRef text = CFStringCreateWithUTF8(path);
            CFArrayAppendValue(paths, text);
            CFRelease(text);
        }
    }
    return paths;
}

CFStringRef NSString_QuickTimeMovieHelper::stringWithRect(const Rect& rect)
{
    return autoreleased(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%hd::%hd::%hd::%hd"), rect.top, rect.left,
                                                 rect.bottom, rect.right));
}

Rect NSString_QuickTimeMovieHelper::rectValue(CFStringRef self)
{
    Rect rect{};
    if (!self)
        return rect;
    CFArrayRef parts = CFStringCreateArrayBySeparatingStrings(nullptr, self, CFSTR("::"));
    if (CFArrayGetCount(parts) == 4) {
        std::array<SInt16, 4> values{};
        for (CFIndex i = 0; i < 4; ++i)
            values[i] = static_cast<SInt16>(CFStringGetIntValue(static_cast<CFStringRef>(CFArrayGetValueAtIndex(parts, i))));
        rect = Rect{values[0], values[1], values[2], values[3]};
    }
    if (parts)
        CFRelease(parts);
    return rect;
}

namespace {

// The text of the first item of each type, as it decodes from UTF-16 with its byte order mark.
void logUserData(UserData userData)
{
    if (!userData)
        return;
    for (long type = GetNextUserDataType(userData, 0); type != 0; type = GetNextUserDataType(userData, type)) {
        CFRef<CFStringRef> value;
        if (Handle data = NewHandle(0)) {
            if (GetUserDataText(userData, data, static_cast<OSType>(type), 1, 0) == noErr)
                value = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
                    nullptr, reinterpret_cast<const UInt8*>(*data), GetHandleSize(data), kCFStringEncodingUTF16, true));
            DisposeHandle(data);
        }
        CFStringRef name = QuickTimeMovieHelper_Cocoa::stringFromFourCharCode(__builtin_bswap32(static_cast<UInt32>(type)));
        Bug(autoreleased(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("Track userdata type = %@, value = %@"), name,
                                                  value ? value.get() : CFSTR("(null)"))));
    }
}

}  // namespace

void QuickTimeMovieHelper_Cocoa::logAllMovieUserData(Movie movie)
{
    logUserData(movie ? GetMovieUserData(movie) : nullptr);
}

void QuickTimeMovieHelper_Cocoa::logAllTrackUserData(Track track)
{
    logUserData(track ? GetTrackUserData(track) : nullptr);
}
