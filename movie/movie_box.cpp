// The box of a movie and its metadata items.
#include "movie/movie_box.h"

#include "core/error_log.h"
#include "movie/layer_based_movie_view.h"
#include "movie/user_data_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr OSType kBoxFactor = 0x426F6663;     // 'Bofc'
constexpr OSType kBoxExpanded = 0x426F7832;   // 'Box2'
constexpr OSType kSplicedPosition = 0x53505F50;   // 'SP_P'
constexpr OSType kZoom = 0x5A4F4F4D;              // 'ZOOM'

bool userDataFormats(OSType storageFormat, OSType keyFormat)
{
    return storageFormat == kQTMetaDataStorageFormatUserData && keyFormat == kQTMetaDataKeyFormatUserData;
}

bool isVideo(Track track)
{
    OSType type = GetTrackMediaType(track);
    return type == VideoMediaType || type == MPEGMediaType;
}

double trackNumber(Track track, OSType key)
{
    double value = 0;
    USER_DATA_TEXT__Get_Movie_Track_Text(track, key, &value);
    return value;
}

SInt32 zoomedCount(Movie movie)
{
    SInt32 count = 0;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        if (Track track = GetMovieIndTrack(movie, i); isVideo(track) && trackNumber(track, kZoom) > 0)
            ++count;
    return count;
}

SInt16 clamped16(double value)
{
    return static_cast<SInt16>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

void storeFactor(Movie movie, float factor)
{
    UInt32 bits = std::bit_cast<UInt32>(factor);
    const UInt8 bytes[4] = {UInt8(bits), UInt8(bits >> 8), UInt8(bits >> 16), UInt8(bits >> 24)};
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes, 4));
    OSErr result = noErr;
    QuickTimeMovieHelper::setDataWithMetaDataKey(movie, kBoxFactor, kQTMetaDataStorageFormatUserData,
                                                 kQTMetaDataKeyFormatUserData, data, &result);
    if (result)
        Bug(CFSTR("Do not have UserQTMovieBoxFactor"));
}

// The stored factor; -1 when it cannot be read.
float storedFactor(Movie movie)
{
    OSErr result = noErr;
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(QuickTimeMovieHelper::getDataWithMetaDataKey(
        movie, kBoxFactor, kQTMetaDataStorageFormatUserData, kQTMetaDataKeyFormatUserData, &result));
    if (!data || data->bytes().size() != 4)
        return -1;
    const std::vector<UInt8>& b = data->bytes();
    return std::bit_cast<float>(UInt32(b[0]) | UInt32(b[1]) << 8 | UInt32(b[2]) << 16 | UInt32(b[3]) << 24);
}

}  // namespace

CFDataRef QuickTimeMovieHelper::getDataWithMetaDataKey(Movie movie, OSType key, OSType storageFormat,
                                                       OSType keyFormat, OSErr* result)
{
    OSErr status = !movie ? invalidMovie : !userDataFormats(storageFormat, keyFormat) ? paramErr : noErr;
    CFDataRef data = nullptr;
    if (status == noErr) {
        Handle bytes = NewHandle(0);
        status = bytes ? GetUserDataText(GetMovieUserData(movie), bytes, key, 1, 0) : memFullErr;
        if (status == noErr)
            data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(*bytes), GetHandleSize(bytes));
        DisposeHandle(bytes);
    }
    if (result)
        *result = status;
    return data;
}

void QuickTimeMovieHelper::setDataWithMetaDataKey(Movie movie, OSType key, OSType storageFormat, OSType keyFormat,
                                                  CFDataRef data, OSErr* result)
{
    OSErr status = !movie ? invalidMovie : !userDataFormats(storageFormat, keyFormat) || !data ? paramErr : noErr;
    if (status == noErr) {
        UserData userData = GetMovieUserData(movie);
        while (CountUserDataType(userData, key) > 0 && RemoveUserDataText(userData, key, 1, 0) == noErr) {
        }
        const std::vector<UInt8>& bytes = data->bytes();
        Handle value = NewHandle(static_cast<Size>(bytes.size()));
        if (value) {
            std::memcpy(*value, bytes.data(), bytes.size());
            std::ignore = AddUserDataText(userData, value, key, CountUserDataType(userData, key) + 1, 0);
            DisposeHandle(value);
        }
    }
    if (result)
        *result = status;
}

SInt16 GetMinimumMovieTrackHeightOfAngleAndSaveTextTrackHeight(Movie movie, SInt32 zoomedCount, SInt16* textHeight)
{
    SInt32 minimum = 0, text = 0;
    const TimeValue now = GetMovieTime(movie, nullptr);
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        if (GetTrackMediaType(track) == TextMediaType) {
            Fixed width = 0, height = 0;
            GetTrackDimensions(track, &width, &height);
            if (height > 0 && GetTrackEnabled(track) && GetTrackLayer(track) <= 0)
                text += static_cast<SInt32>(Fix2X(height));
            continue;
        }
        if (!isVideo(track))
            continue;
        const SInt32 position = static_cast<SInt32>(trackNumber(track, kSplicedPosition));
        const TimeValue offset = GetTrackOffset(track);
        const bool shownNow = now >= offset && now < GetTrackDuration(track);
        bool take = i == 1 && position == 0;
        if (!take) {
            if (position == 1)
                minimum = 0;
            if (i != 1 && position == 0)
                continue;
            take = shownNow && (zoomedCount == 0 || (offset >= 0 && trackNumber(track, kZoom) > 0));
        }
        if (!take)
            continue;
        SInt32 width = 0, height = 0;
        GetTrackSourceDimensions(track, &width, &height);
        minimum = minimum == 0 ? height : std::min(minimum, height);
    }
    if (textHeight)
        *textHeight = clamped16(text);
    return clamped16(minimum);
}

void MOVIE_BOX__Halve_if_Wider_than(Movie movie, SInt16 widest)
{
    Rect box{};
    GetMovieBox_(movie, &box);
    if (box.right - box.left <= widest)
        return;
    box.right = static_cast<SInt16>(box.left + (box.right - box.left) / 2);
    box.bottom = static_cast<SInt16>(box.top + (box.bottom - box.top) / 2);
    SetMovieBox_(movie, &box);
}

void SetMovieBox_(Movie movie, const Rect* box)
{
    if (!movie || !box)
        return;
    SInt32 across = 0, down = 0;
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(movie, &across, &down);
    SInt16 textHeight = 0;
    SInt16 minimum = GetMinimumMovieTrackHeightOfAngleAndSaveTextTrackHeight(movie, zoomedCount(movie), &textHeight);
    SInt32 height = box->bottom - box->top;
    SInt32 width = box->right - box->left;
    Rect natural{};
    GetMovieNaturalBoundsRect(movie, &natural);
    const SInt32 naturalHeight = natural.bottom - natural.top;
    const float textShare = naturalHeight == 0 ? 0.0f : static_cast<float>(textHeight) / static_cast<float>(naturalHeight);
    const SInt16 scaledText = clamped16(std::rint(textShare * height));
    float factor = 2;
    if (minimum > 0 && height > scaledText)
        factor = static_cast<float>(minimum) / static_cast<float>(height - scaledText);
    if (down > 1)
        factor *= static_cast<float>(down);
    factor = std::min(factor, 2.0f);
    storeFactor(movie, factor);
    Rect stored = *box;
    stored.bottom = clamped16(box->top + static_cast<double>(static_cast<float>(height) * factor));
    stored.right = clamped16(box->left + static_cast<double>(static_cast<float>(width) * factor));
    SetMovieBox(movie, &stored);
    CFRef<CFDataRef> mark = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("x"), 1));
    OSErr result = noErr;
    QuickTimeMovieHelper::setDataWithMetaDataKey(movie, kBoxExpanded, kQTMetaDataStorageFormatUserData,
                                                 kQTMetaDataKeyFormatUserData, mark, &result);
    if (result)
        Bug(CFSTR("setMovieBoxExpanded"), result);
}

void GetMovieBox_(Movie movie, Rect* box)
{
    if (!box)
        return;
    GetMovieBox(movie, box);
    float factor = storedFactor(movie);
    OSErr result = noErr;
    CFRef<CFDataRef> mark = CFRef<CFDataRef>::adopt(QuickTimeMovieHelper::getDataWithMetaDataKey(
        movie, kBoxExpanded, kQTMetaDataStorageFormatUserData, kQTMetaDataKeyFormatUserData, &result));
    if (result) {
        Bug(CFSTR("isMovieBoxExpanded"), result);
        return;
    }
    if (factor == -1)
        factor = 2;
    if (!std::isfinite(factor) || factor <= 0)
        return;
    box->bottom = clamped16(box->top + static_cast<float>(box->bottom - box->top) / factor);
    box->right = clamped16(box->left + static_cast<float>(box->right - box->left) / factor);
}

namespace {

CGFloat contentHeight(NSWindow* window)
{
    return window ? window->contentRectForFrameRect(window->frame()).size.height : 0;
}

SInt16 truncated16(CGFloat value)
{
    return clamped16(static_cast<double>(value));
}

}  // namespace

void MOVIE__SetMovieBox(NSWindow* window, KQMovieView* view, QTMovie* qtMovie, Movie movie, const Rect& box)
{
    if (view) {
        const CGFloat bar = view->controllerBarHeight();
        view->setFrameSize(NSMakeSize(box.right - box.left, box.bottom - box.top + bar));
        view->setFrameOrigin(NSMakePoint(box.left, contentHeight(window) - box.bottom - bar));
        if (!movie && qtMovie)
            movie = qtMovie->quickTimeMovie();
    }
    if (movie)
        SetMovieBox_(movie, &box);
}

SInt32 MOVIE__GetMovieBox_SIZE(NSWindow* window, KQMovieView* view, QTMovie* qtMovie, Movie movie, Rect* box)
{
    if (!box)
        return 0;
    if (window && view) {
        const NSRect frame = view->frame();
        const CGFloat bar = view->controllerBarHeight();
        box->left = truncated16(frame.origin.x);
        box->right = truncated16(frame.origin.x + frame.size.width);
        box->bottom = truncated16(contentHeight(window) - frame.origin.y - bar);
        box->top = truncated16(box->bottom - frame.size.height + bar);
    } else if (qtMovie) {
        const NSSize size = qtMovie->currentSize();
        *box = Rect{0, 0, truncated16(size.height), truncated16(size.width)};
    } else if (movie) {
        GetMovieBox_(movie, box);
    }
    return 0;
}
