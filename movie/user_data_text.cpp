// User-data texts of movies and tracks.
#include "movie/user_data_text.h"

#include "core/numbers_text.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr OSType key(const char (&code)[5])
{
    return (OSType(UInt8(code[0])) << 24) | (OSType(UInt8(code[1])) << 16) | (OSType(UInt8(code[2])) << 8)
           | OSType(UInt8(code[3]));
}

enum class Form { utf16, utf8, bytes };

bool isVideo(Track track)
{
    OSType type = GetTrackMediaType(track);
    return type == VideoMediaType || type == MPEGMediaType;
}

void setBytes(UserData userData, OSType type, const std::string& bytes)
{
    Handle data = NewHandle(static_cast<Size>(bytes.size()));
    if (!data)
        return;
    std::memcpy(*data, bytes.data(), bytes.size());
    AddUserDataText(userData, data, type, 1, 0);
    DisposeHandle(data);
}

std::string encoded(const std::string& utf8, Form form)
{
    if (form != Form::utf16)
        return utf8;
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
    CFRange whole = CFRangeMake(0, CFStringGetLength(text));
    CFIndex length = 0;
    CFStringGetBytes(text, whole, kCFStringEncodingUTF16, 0, true, nullptr, 0, &length);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    CFStringGetBytes(text, whole, kCFStringEncodingUTF16, 0, true, reinterpret_cast<UInt8*>(bytes.data()), length, &length);
    return bytes;
}

// The number in fixed notation with the decimals, as the C library writes it.
std::string formatted(double value, int decimals)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

void setNumber(UserData userData, OSType type, double value, int decimals, Form form)
{
    setBytes(userData, type, encoded(formatted(value, decimals), form));
}

std::optional<std::string> bytesOf(UserData userData, OSType type)
{
    Handle data = NewHandle(0);
    if (!data)
        return std::nullopt;
    std::optional<std::string> bytes;
    if (GetUserDataText(userData, data, type, 1, 0) == noErr)
        bytes = std::string(*data, static_cast<std::size_t>(GetHandleSize(data)));
    DisposeHandle(data);
    return bytes;
}

// The bytes as a length-prefixed string: at most 255, a final 0 dropped.
void toPascal(const std::string& bytes, Str255 out)
{
    std::size_t length = std::min<std::size_t>(bytes.size(), 255);
    if (length > 0 && bytes[length - 1] == '\0')
        --length;
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, bytes.data(), length);
}

double numberOfUTF16(const std::string& bytes)
{
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()), kCFStringEncodingUTF16, true));
    return text ? CFStringGetDoubleValue(text) : 0.0;
}

// A number of a movie entry stored as 8-bit bytes; 0 when absent.
double movieNumber(Movie movie, OSType type)
{
    std::optional<std::string> bytes = bytesOf(GetMovieUserData(movie), type);
    if (!bytes)
        return 0.0;
    Str255 text;
    toPascal(*bytes, text);
    return pString_to_Double(text);
}

// A track number in any of the three forms; 0 when absent or not a number.
double trackNumber(Track track, OSType type)
{
    std::optional<std::string> bytes = bytesOf(GetTrackUserData(track), type);
    if (!bytes)
        return 0.0;
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        nullptr, reinterpret_cast<const UInt8*>(bytes->data()), static_cast<CFIndex>(bytes->size()), kCFStringEncodingUTF16, true));
    std::string utf8 = CFStringToUTF8(text);
    if (!utf8.empty() && utf8.find_first_not_of("-+.0123456789") == std::string::npos)
        return CFStringGetDoubleValue(text);
    Str255 pascal;
    toPascal(*bytes, pascal);
    double value = numberOfUTF16(std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]));
    return value != 0.0 ? value : pString_to_Double(pascal);
}

SInt32 wholePart(double value)
{
    return static_cast<SInt32>(std::clamp(value, -2147483648.0, 2147483647.0));
}

}  // namespace

SInt32 USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(Movie movie, SInt32* across, SInt32* down)
{
    SInt32 h = 0, v = 0, positions = 0;
    bool sawVideo = false;
    if (movie) {
        h = std::max(0, wholePart(movieNumber(movie, key("SP_H"))));
        v = std::max(0, wholePart(movieNumber(movie, key("SP_V"))));
        for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
            Track track = GetMovieIndTrack(movie, i);
            if (!isVideo(track))
                continue;
            sawVideo = true;
            h = std::max(h, wholePart(trackNumber(track, key("SP_H"))));
            v = std::max(v, wholePart(trackNumber(track, key("SP_V"))));
            positions = std::max(positions, wholePart(trackNumber(track, key("SP_P"))));
        }
        if (static_cast<SInt64>(positions) < static_cast<SInt64>(h) * v) {
            if (positions <= 1)
                h = v = 1;
            else if (positions == 4)
                h = v = 2;
        }
        if (h == 0 && v == 0 && sawVideo)
            h = v = 1;
    }
    if (across)
        *across = h;
    if (down)
        *down = v;
    return 0;
}

SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Set_Maximum_Horizontal_spliced_tracks(Movie movie, SInt32 across, SInt32 down)
{
    if (!movie || across == 0 || down == 0)
        return -1;
    setNumber(GetMovieUserData(movie), key("SP_H"), across, 1, Form::utf8);
    setNumber(GetMovieUserData(movie), key("SP_V"), down, 2, Form::utf8);
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        if (!isVideo(track))
            continue;
        setNumber(GetTrackUserData(track), key("SP_H"), across, 1, Form::utf8);
        setNumber(GetTrackUserData(track), key("SP_V"), down, 2, Form::utf8);
    }
    return 0;
}

SInt32 USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(QTMovie*, Movie movie, double width, double height)
{
    if (!movie)
        return 0;
    setNumber(GetMovieUserData(movie), key("PR_H"), width, 10, Form::utf16);
    setNumber(GetMovieUserData(movie), key("PR_V"), height, 10, Form::utf16);
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        if (!isVideo(track))
            continue;
        setNumber(GetTrackUserData(track), key("PR_H"), width, 10, Form::utf16);
        setNumber(GetTrackUserData(track), key("PR_V"), height, 10, Form::utf16);
    }
    return 0;
}

SInt32 USER_DATA_TEXT__Set_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(Movie movie, SInt32 width, SInt32 height)
{
    if (movie) {
        setNumber(GetMovieUserData(movie), key("SC_H"), width, 0, Form::bytes);
        setNumber(GetMovieUserData(movie), key("SC_V"), height, 0, Form::bytes);
    }
    return 0;
}

SInt32 USER_DATA_TEXT__ZOOM_TRACK__Turn_OFF_Zooming_for_all_tracks(Movie movie)
{
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        for (OSType mark : {key("ZOOM"), key("ZOOC")})
            if (trackNumber(track, mark) != 0.0) {
                setNumber(GetTrackUserData(track), mark, 0, 0, Form::utf16);
                SetTrackLayer(track, 0);
            }
    }
    return 0;
}
