// User-data texts of movies and tracks.
#include "movie/user_data_text.h"

#include "core/cocoa_extensions.h"
#include "core/text/numbers_text.h"
#include "movie/movie_box.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"
#include "platform/saving/replacement_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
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
    std::ignore = AddUserDataText(userData, data, type, 1, 0);
    DisposeHandle(data);
}

// The text in the encoding: UTF-16 as external representation (byte-order mark, machine order).
std::string bytesIn(CFStringRef text, CFStringEncoding encoding, UInt8 lossByte)
{
    bool external = encoding == kCFStringEncodingUTF16;
    CFRange whole = CFRangeMake(0, CFStringGetLength(text));
    CFIndex length = 0;
    CFStringGetBytes(text, whole, encoding, lossByte, external, nullptr, 0, &length);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    CFStringGetBytes(text, whole, encoding, lossByte, external, reinterpret_cast<UInt8*>(bytes.data()), length,
                     &length);
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

std::string encoded(const std::string& utf8, Form form)
{
    if (form != Form::utf16)
        return utf8;
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
    return bytesIn(text, kCFStringEncodingUTF16, '?');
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

// A number stored in any of the three forms; 0 when not a number.
double numberOf(const std::string& bytes)
{
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()), kCFStringEncodingUTF16, true));
    std::string utf8 = CFStringToUTF8(text);
    if (!utf8.empty() && utf8.find_first_not_of("-+.0123456789") == std::string::npos)
        return CFStringGetDoubleValue(text);
    Str255 pascal;
    toPascal(bytes, pascal);
    double value = numberOfUTF16(std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]));
    return value != 0.0 ? value : pString_to_Double(pascal);
}

// A track number in any of the three forms; 0 when absent or not a number.
double trackNumber(Track track, OSType type)
{
    std::optional<std::string> bytes = bytesOf(GetTrackUserData(track), type);
    return bytes ? numberOf(*bytes) : 0.0;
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

// ---- Entries by key ----

namespace {

constexpr std::uintmax_t kInstanceFileLimit = 16 * 1024 * 1024;

SInt32 statusOf(const void* target, UserData userData)
{
    return !target ? -1 : !userData ? -2 : 0;
}

void logRefusal(const char* what, OSType type, OSErr error)
{
    platform::developerLog(platform::LogLevel::Warning, "movie/user_data_text", "%s of user data %08x refused: %d",
                           what, static_cast<unsigned>(type), error);
}

SInt32 store(const void* target, UserData userData, OSType type, const std::string& bytes)
{
    if (SInt32 status = statusOf(target, userData))
        return status;
    Handle data = NewHandle(static_cast<Size>(bytes.size()));
    if (!data)
        return 0;
    std::memcpy(*data, bytes.data(), bytes.size());
    if (OSErr error = AddUserDataText(userData, data, type, 1, 0))
        logRefusal("adding", type, error);
    DisposeHandle(data);
    return 0;
}

std::string pascalBytes(ConstStr255Param text)
{
    return text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

// The entry's bytes: -1 null target, -2 no user data, -4 absent.
SInt32 find(const void* target, UserData userData, OSType type, std::string* bytes)
{
    if (SInt32 status = statusOf(target, userData))
        return status;
    for (long next = GetNextUserDataType(userData, 0); next != 0; next = GetNextUserDataType(userData, next))
        if (static_cast<OSType>(next) == type) {
            std::optional<std::string> found = bytesOf(userData, type);
            if (!found)
                return -4;
            *bytes = std::move(*found);
            return 0;
        }
    return -4;
}

CFStringRef decoded(const std::string& bytes, CFStringEncoding encoding)
{
    return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                   static_cast<CFIndex>(bytes.size()), encoding, encoding == kCFStringEncodingUTF16);
}

bool refusedOutput(const void* output)
{
    if (output == nullptr)
        return false;
    platform::developerLog(platform::LogLevel::Warning, "movie/user_data_text", "output string not null on entry");
    return true;
}

SInt32 readText(const void* target, UserData userData, OSType type, CFStringRef* text, CFStringEncoding encoding)
{
    if (!text || refusedOutput(*text))
        return -1;
    std::string bytes;
    SInt32 status = find(target, userData, type, &bytes);
    if (status == 0)
        *text = decoded(bytes, encoding);
    return status;
}

SInt32 readPascal(const void* target, UserData userData, OSType type, StringPtr text)
{
    if (!text)
        return -1;
    text[0] = 0;
    std::string bytes;
    SInt32 status = find(target, userData, type, &bytes);
    if (status == 0)
        toPascal(bytes, text);
    return status;
}

SInt32 readNumber(const void* target, UserData userData, OSType type, double* value, CFStringEncoding encoding)
{
    if (!value)
        return -1;
    *value = 0;
    CFStringRef text = nullptr;
    SInt32 status = readText(target, userData, type, &text, encoding);
    if (text) {
        *value = CFStringGetDoubleValue(text);
        CFRelease(text);
    }
    return status;
}

// A formatted number in the encoding; a null target fails before anything is stored.
SInt32 storeNumber(const void* target, UserData userData, OSType type, const std::string& number,
                   CFStringEncoding encoding, UInt8 lossByte)
{
    if (!target)
        return -1;
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(number));
    return store(target, userData, type, bytesIn(text, encoding, lossByte));
}

bool isInstanceKey(OSType type)
{
    return type == key("U_IN");
}

// A new temporary UTF-8 file holding the text; its path, or null (logged) when it cannot be written.
CFStringRef instanceFile(CFStringRef text)
{
    CFStringRef path = KQTemporaryFile(CFSTR("instance"), CFSTR("txt"));
    if (path) {
        platform::saving::ReplacementFile file(CFStringToUTF8(path));
        if (file.valid() && file.write(CFStringToUTF8(text)) && file.commit())
            return path;
    }
    platform::developerLog(platform::LogLevel::Warning, "movie/user_data_text",
                           "Could not write instance data to %s: %s",
                           path ? CFStringToUTF8(path).c_str() : "the temporary folder", std::strerror(errno));
    return nullptr;
}

// The content of an instance file: only a regular file in the private temporary folder, within the limit.
std::optional<std::string> instanceText(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path folder = KQPrivateTemporaryFolder();
    if (folder.empty())
        return std::nullopt;
    std::filesystem::path file = std::filesystem::canonical(path, error);
    std::string content;
    if (error || file.parent_path() != folder
        || platform::readRegularFile(file, kInstanceFileLimit, content) != platform::FileReadFailure::none)
        return std::nullopt;
    return content;
}

}  // namespace

SInt32 USER_DATA_TEXT__Set_Movie_Text(Movie movie, OSType key, CFStringRef text)
{
    if (!text)
        return 0;
    if (!GetMovieUserData(movie))
        return -1;
    if (!isInstanceKey(key))
        return store(movie, GetMovieUserData(movie), key, bytesIn(text, kCFStringEncodingUTF16, '?'));
    CFStringRef path = instanceFile(text);
    return path ? store(movie, GetMovieUserData(movie), key, bytesIn(path, kCFStringEncodingUTF16, '?')) : -1;
}

SInt32 USER_DATA_TEXT__Set_Movie_Text_cf__1005(Movie movie, OSType key, CFStringRef text, CFStringEncoding encoding)
{
    if (!text)
        return 0;
    if (!GetMovieUserData(movie))
        return -1;
    return store(movie, GetMovieUserData(movie), key, bytesIn(text, encoding, '?'));
}

SInt32 USER_DATA_TEXT__Set_Movie_Text(Movie movie, OSType key, ConstStr255Param text)
{
    return text ? store(movie, GetMovieUserData(movie), key, pascalBytes(text)) : 0;
}

SInt32 USER_DATA_TEXT__Set_Movie_Double(Movie movie, OSType key, double value, SInt32 decimals)
{
    return USER_DATA_TEXT__Set_Movie_Double_1005(movie, key, value, decimals, kCFStringEncodingUTF16);
}

SInt32 USER_DATA_TEXT__Set_Movie_Double_1005(Movie movie, OSType key, double value, SInt32 decimals,
                                            CFStringEncoding encoding)
{
    return storeNumber(movie, GetMovieUserData(movie), key, formatted(value, decimals), encoding, '?');
}

SInt32 USER_DATA_TEXT__Set_Movie_Track_Text(Track track, OSType key, CFStringRef text)
{
    return USER_DATA_TEXT__Set_Movie_Track_Text_cf__1005(track, key, text, kCFStringEncodingUTF16);
}

SInt32 USER_DATA_TEXT__Set_Movie_Track_Text_cf__1005(Track track, OSType key, CFStringRef text,
                                                    CFStringEncoding encoding)
{
    return text ? store(track, GetTrackUserData(track), key, bytesIn(text, encoding, ' ')) : 0;
}

SInt32 USER_DATA_TEXT__Set_Movie_Track_Text(Track track, OSType key, ConstStr255Param text)
{
    return text ? store(track, GetTrackUserData(track), key, pascalBytes(text)) : 0;
}

SInt32 USER_DATA_TEXT__Set_Movie_Track_Text(Track track, OSType key, double value, SInt32 decimals)
{
    return USER_DATA_TEXT__Set_Movie_Track_Double_1005(track, key, value, decimals, kCFStringEncodingUTF16);
}

SInt32 USER_DATA_TEXT__Set_Movie_Track_Text(Track track, OSType key, SInt32 value)
{
    return USER_DATA_TEXT__Set_Movie_Track_Text(track, key, static_cast<double>(value), 0);
}

SInt32 USER_DATA_TEXT__Set_Movie_Track_Double_1005(Track track, OSType key, double value, SInt32 decimals,
                                                  CFStringEncoding encoding)
{
    return storeNumber(track, GetTrackUserData(track), key, formatted(value, decimals), encoding, ' ');
}

SInt32 USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text(Movie movie, OSType key, ConstStr255Param text)
{
    SInt32 status = USER_DATA_TEXT__Set_Movie_Text(movie, key, text);
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        if (Track track = GetMovieIndTrack(movie, i); isVideo(track))
            USER_DATA_TEXT__Set_Movie_Track_Text(track, key, text);
    return status;
}

SInt32 USER_DATA_TEXT__Get_Movie_Text_cf(Movie movie, OSType key, CFStringRef* text)
{
    SInt32 status = readText(movie, GetMovieUserData(movie), key, text, kCFStringEncodingUTF16);
    if (status != 0 || !isInstanceKey(key) || !*text)
        return status;
    std::optional<std::string> content = instanceText(CFStringToUTF8(*text));
    if (!content)
        return -4;
    CFRelease(*text);
    *text = CFStringCreateWithUTF8(*content);
    return 0;
}

SInt32 USER_DATA_TEXT__Get_Movie_Text_cf(Movie movie, OSType key, CFStringRef* text, CFStringEncoding encoding)
{
    return readText(movie, GetMovieUserData(movie), key, text, encoding);
}

SInt32 USER_DATA_TEXT__Get_Movie_Text(Movie movie, OSType key, StringPtr text)
{
    return readPascal(movie, GetMovieUserData(movie), key, text);
}

SInt32 USER_DATA_TEXT__Get_Movie_Double(Movie movie, OSType key, double* value)
{
    return readNumber(movie, GetMovieUserData(movie), key, value, kCFStringEncodingUTF16);
}

SInt32 USER_DATA_TEXT__Get_Movie_Double__1005(Movie movie, OSType key, double* value, CFStringEncoding encoding)
{
    return readNumber(movie, GetMovieUserData(movie), key, value, encoding);
}

SInt32 USER_DATA_TEXT__Get_Movie_Track_Text(Track track, OSType key, CFStringRef* text)
{
    return readText(track, GetTrackUserData(track), key, text, kCFStringEncodingUTF16);
}

SInt32 USER_DATA_TEXT__Get_Movie_Track_Text(Track track, OSType key, CFStringRef* text, CFStringEncoding encoding)
{
    return readText(track, GetTrackUserData(track), key, text, encoding);
}

SInt32 USER_DATA_TEXT__Get_Movie_Track_Text(Track track, OSType key, StringPtr text)
{
    return readPascal(track, GetTrackUserData(track), key, text);
}

SInt32 USER_DATA_TEXT__Get_Movie_Track_Text(Track track, OSType key, double* value)
{
    if (!value)
        return -1;
    *value = 0;
    if (!track)
        return -1;
    *value = trackNumber(track, key);
    return 0;
}

SInt32 USER_DATA_TEXT__Remove_Movie_Text(Movie movie, OSType key)
{
    if (SInt32 status = statusOf(movie, GetMovieUserData(movie)))
        return status;
    if (OSErr error = RemoveUserDataText(GetMovieUserData(movie), key, 1, 0); error && error != userDataItemNotFound)
        logRefusal("removing", key, error);
    return 0;
}

SInt32 USER_DATA_TEXT__Remove_Movie_Track_Text(Track track, OSType key)
{
    if (SInt32 status = statusOf(track, GetTrackUserData(track)))
        return status;
    return RemoveUserDataText(GetTrackUserData(track), key, 1, 0);
}

SInt32 USER_DATA_TEXT__Remove_Movie_Track_Text_from_ALL_Tracks(Movie movie, OSType key)
{
    if (!movie)
        return -1;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        USER_DATA_TEXT__Remove_Movie_Track_Text(GetMovieIndTrack(movie, i), key);
    return 0;
}

SInt32 USER_DATA_TEXT__CopyValuesOfTrackType(QTMovie* qtMovie, OSType sourceKey, OSType destinationKey)
{
    Movie movie = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        if (Track track = GetMovieIndTrack(movie, i); isVideo(track))
            USER_DATA_TEXT__Set_Movie_Track_Text(track, destinationKey, wholePart(trackNumber(track, sourceKey)));
    return 0;
}

SInt32 USER_DATA__Track_Contains_User_Data_info(Track track)
{
    const OSType numbers[] = {key("FULL"), key("PR_H"), key("PR_V"), key("SP_P"), key("SP_H"), key("SP_V")};
    if (!track)
        return 0;
    for (OSType type : numbers)
        if (trackNumber(track, type) != 0.0)
            return 1;
    std::optional<std::string> identifier = bytesOf(GetTrackUserData(track), key("U_ID"));
    if (identifier && !identifier->empty())
        return 1;
    for (OSType type : numbers)
        if (std::optional<std::string> bytes = bytesOf(GetTrackUserData(track), type); bytes && !bytes->empty())
            return 1;
    return 0;
}

SInt32 USER_DATA__Movie_Contains_User_Data_info(Movie movie)
{
    if (!movie)
        return 0;
    for (OSType type : {key("PR_H"), key("PR_V"), key("U_ID"), key("SC_H"), key("SC_V")})
        if (std::optional<std::string> bytes = bytesOf(GetMovieUserData(movie), type); bytes && !bytes->empty())
            return -1;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        if (USER_DATA__Track_Contains_User_Data_info(GetMovieIndTrack(movie, i)))
            return 1;
    return 0;
}

SInt32 USER_DATA_TEXT__Get_Movie_Proportions_Info(Movie movie, double* width, double* height)
{
    std::optional<std::string> h = movie ? bytesOf(GetMovieUserData(movie), key("PR_H")) : std::nullopt;
    std::optional<std::string> v = movie ? bytesOf(GetMovieUserData(movie), key("PR_V")) : std::nullopt;
    double w = h && v ? numberOf(*h) : 0.0;
    double t = h && v ? numberOf(*v) : 0.0;
    if (width)
        *width = w;
    if (height)
        *height = t;
    return h && v ? 0 : -1;
}

SInt32 MOVIE__Get_Proportions_best_method(Movie movie, double* width, double* height)
{
    double w = 0, h = 0;
    SInt32 status = 0;
    if (movie) {
        status = USER_DATA_TEXT__Get_Movie_Proportions_Info(movie, &w, &h);
        if (status != 0 || w == 0 || h == 0) {
            Rect box;
            GetMovieBox_(movie, &box);
            w = box.right - box.left;
            h = box.bottom - box.top;
        }
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return status;
}

namespace {

constexpr RGBColor kKeyColour = {20000, 20000, 60000};
constexpr RGBColor kBlack = {0, 0, 0};

SInt32 printEntries(std::vector<UserDataTextRun>* text, const void* target, UserData userData, bool emptyFails)
{
    if (SInt32 status = statusOf(target, userData))
        return status;
    if (!text)
        return -1;
    if (emptyFails && GetNextUserDataType(userData, 0) == 0)
        return -4;
    text->push_back({"\r", kBlack});
    bool first = true;
    for (long type = GetNextUserDataType(userData, 0); type != 0; type = GetNextUserDataType(userData, type)) {
        if (!first)
            text->push_back({",  ", kBlack});
        first = false;
        const char name[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
        CFRef<CFStringRef> key = CFRef<CFStringRef>::adopt(
            CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(name), 4, kCFStringEncodingMacRoman, false));
        text->push_back({CFStringToUTF8(key), kKeyColour});
        Str255 bytes = {0};
        if (std::optional<std::string> found = bytesOf(userData, static_cast<OSType>(type)))
            toPascal(*found, bytes);
        CFRef<CFStringRef> value =
            CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, bytes, kCFStringEncodingMacRoman));
        text->push_back({" " + CFStringToUTF8(value), kBlack});
    }
    return 0;
}

}  // namespace

SInt32 USER_DATA_TEXT__Print_Movie_User_Data(std::vector<UserDataTextRun>* text, Movie movie)
{
    return printEntries(text, movie, GetMovieUserData(movie), false);
}

SInt32 USER_DATA_TEXT__Print_Movie_Track_User_Data(std::vector<UserDataTextRun>* text, Track track)
{
    return printEntries(text, track, GetTrackUserData(track), true);
}

SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(Track track)
{
    return track ? wholePart(trackNumber(track, key("SP_P"))) : 0;
}
