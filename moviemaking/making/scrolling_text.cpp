// Scrolling text and levels of the visible band.
#include "scrolling_text.h"

#include "core/text/translation.h"
#include "movie/text_tracks.h"
#include "movie/track_geometry.h"
#include "movie/user_data_text.h"
#include "platform/media/still_frame.h"
#include "platform/media/text_media.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

SInt32 g_TEXT_TRACKS___MAX_Number_of_Text_Tracks__LEVELS = 30;

namespace {

constexpr SInt32 kDefaultWidth = 720;
constexpr CFStringEncoding kUTF8 = 0x08000100;

struct LineSpan {
    CFIndex start;
    CFIndex end;
};

std::u16string charactersOf(CFStringRef text)
{
    std::u16string characters(static_cast<std::size_t>(CFStringGetLength(text)), u'\0');
    CFStringGetCharacters(text, CFRange{0, CFStringGetLength(text)}, characters.data());
    return characters;
}

bool isWhiteSpace(char16_t character)
{
    return character == u' ' || character == u'\t' || character == u'\r' || character == u'\n' || character == 0xA0;
}

std::u16string trimmed(std::u16string_view text)
{
    while (!text.empty() && isWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhiteSpace(text.back()))
        text.remove_suffix(1);
    return std::u16string(text);
}

// Lines of the text at the width limit (the rule of PREP_ITEM__Calculate_Line_Breaks).
std::vector<LineSpan> lineSpans(const std::u16string& text, SInt32 widthLimit, SInt32 fontSize)
{
    std::vector<LineSpan> lines;
    if (text.empty())
        return lines;
    std::u16string current;
    CFIndex lineStart = 0, lastSpace = -1;
    for (CFIndex i = 0; i < static_cast<CFIndex>(text.size()); ++i) {
        char16_t character = text[static_cast<std::size_t>(i)];
        if (character == u'\r' || character == u'\n')
            character = u' ';
        current.push_back(character);
        if (character == u' ')
            lastSpace = i;
        if (platform::media::ShippedFontLineWidth(current, fontSize) < widthLimit)
            continue;
        const CFIndex end = lastSpace >= 0 ? lastSpace : i;
        lines.push_back({lineStart, end});
        lineStart = end + 1;
        i = end;
        lastSpace = -1;
        current.clear();
    }
    lines.push_back({lineStart, static_cast<CFIndex>(text.size()) - 1});
    return lines;
}

// The text of lines first .. first + count - 1: each line trimmed, followed by "\r".
std::u16string windowText(const std::u16string& full, const std::vector<LineSpan>& lines, std::size_t first,
                          SInt32 count)
{
    std::u16string text;
    for (std::size_t line = first; line < lines.size() && line < first + static_cast<std::size_t>(count); ++line) {
        const LineSpan span = lines[line];
        if (span.end < span.start)
            continue;
        text += trimmed(std::u16string_view(full).substr(static_cast<std::size_t>(span.start),
                                                         static_cast<std::size_t>(span.end - span.start + 1)));
        text += u'\r';
    }
    return text;
}

RGBColor darkened(RGBColor colour)
{
    return RGBColor{static_cast<UInt16>(colour.red * 0.9), static_cast<UInt16>(colour.green * 0.9),
                    static_cast<UInt16>(colour.blue * 0.9)};
}

// The first layer from layer up (at most the maximum number of levels above it) whose track is
// missing or ends at or before start.
std::optional<SInt16> freeLayer(Movie movie, SInt16 layer, TimeValue start)
{
    for (SInt32 level = 0; level <= g_TEXT_TRACKS___MAX_Number_of_Text_Tracks__LEVELS; ++level) {
        const auto candidate = static_cast<SInt16>(layer + level);
        Track track = Find_TEXT_Track_with_LAYER(movie, candidate);
        if (!track || GetTrackDuration(track) <= start)
            return candidate;
    }
    return std::nullopt;
}

}  // namespace

OSErr PREP_ITEM__Calculate_Line_Breaks(CFStringRef text, SInt32 widthLimit, SInt32 fontSize, SInt16, CFMutableArrayRef out)
{
    if (!text || !out)
        return 0;
    for (const LineSpan& span : lineSpans(charactersOf(text), widthLimit, fontSize))
        for (CFIndex index : {span.start, span.end}) {
            CFRef<CFStringRef> number = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(index)));
            CFArrayAppendValue(out, number.get());
        }
    return 0;
}

OSErr PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_v3(Movie movie, Track track, TimeValue endTime, CFStringRef text,
                                                         RGBColor textColour, RGBColor backColour, SInt32 lines,
                                                         SInt16 hiliteStart, SInt16 hiliteEnd)
{
    if (!text || CFStringGetLength(text) == 0)
        return 0;
    if (!movie || !track)
        return -1;
    std::u16string full = charactersOf(text);
    std::replace_if(full.begin(), full.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
    SInt32 width = 0, height = 0;
    Get_Source_Width_Height_nth_VIDEO_track(movie, 1, &width, &height);
    const SInt32 fontSize = TEXT_TRACKS__Get_Movie_Adjusted_FONT_SIZE(movie);
    const std::vector<LineSpan> spans = lineSpans(full, width, fontSize);
    const auto sampleCount = std::max<SInt32>(1, static_cast<SInt32>(spans.size()) - lines + 1);
    const double lineHeight = TEXT_TRACKS__Scrolling_Line_Height(movie);
    const auto boxBottom = static_cast<SInt32>(lines * lineHeight);
    if (lines != 0)
        USER_DATA_TEXT__Set_Movie_Double_1005(movie, kLineHeightUserData, boxBottom / lines, 0, kUTF8);
    const TimeValue each = (endTime - GetTrackDuration(track)) / sampleCount;
    TextDescription description;
    description.fontNumber = static_cast<SInt16>(FONT__g_PREFERENCE_Font_Type);
    description.fontSize = static_cast<SInt16>(fontSize);
    description.textColor = textColour;
    description.textBox = Rect{0, 0, static_cast<SInt16>(boxBottom), static_cast<SInt16>(width ? width : kDefaultWidth)};
    description.displayFlags = dfClipToTextBox;
    description.hasHiliteColor = true;
    description.hiliteColor = RGBColor{10000, 10000, 10000};
    description.encoding = kTextEncodingUnicode;
    OSErr result = noErr;
    for (SInt32 i = 1; i <= sampleCount; ++i) {
        const std::u16string shown = windowText(full, spans, static_cast<std::size_t>(i - 1), lines);
        const TimeValue trackEnd = GetTrackDuration(track);
        const TimeValue duration = i == sampleCount ? endTime - trackEnd : each;
        backColour = darkened(backColour);
        description.backColor = backColour;
        description.hiliteStart = i == 1 ? hiliteStart : 0;
        description.hiliteEnd = i == 1 ? hiliteEnd : 0;
        if (GetTextMediaTimeScale(track) == 0)
            return -5;
        std::optional<std::vector<UInt8>> sample = platform::media::unicodeTextSample(shown);
        if (!sample || duration <= 0)
            continue;
        TimeValue mediaTime = 0;
        if (AddTextMediaSample(track, *sample, description, duration, &mediaTime) != noErr)
            return -5;
        result = InsertTextMediaIntoTrack(track, trackEnd, mediaTime, duration, fixed1);
    }
    return result;
}

OSErr PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_in_LAYER(Movie movie, SInt16 layer, TimeValue endTime,
                                                               CFStringRef text, RGBColor textColour,
                                                               RGBColor backColour, SInt32 lines, SInt16 hiliteStart,
                                                               SInt16 hiliteEnd)
{
    if (layer == 0)
        return 0;
    if (!text)
        return -2;
    Track track = Find_TEXT_Track_with_LAYER(movie, layer);
    if (!track)
        track = Create_Empty_TEXT_TRACK_v2(movie, layer, lines);
    if (!track)
        return -3;
    return PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_v3(movie, track, endTime, text, textColour, backColour, lines,
                                                              hiliteStart, hiliteEnd);
}

OSErr PREP_ITEM__INSERT__SCROLLING_cfStr_to_Text_Track_in_NEXT_FREE_LAYER(Movie movie, SInt16 layer, TimeValue start,
                                                                          TimeValue end, CFStringRef text,
                                                                          RGBColor textColour, RGBColor backColour,
                                                                          SInt32 lines, SInt16 hiliteStart,
                                                                          SInt16 hiliteEnd)
{
    const std::optional<SInt16> chosen = freeLayer(movie, layer, start);
    if (!chosen)
        return -1;
    if (*chosen != 0 && GetTrackDuration_TEXT_Track_with_LAYER(movie, *chosen) < start - 1) {
        Track track = Find_TEXT_Track_with_LAYER(movie, *chosen);
        if (!track)
            track = Create_Empty_TEXT_TRACK_v2(movie, *chosen, lines);
        std::ignore = PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_v3(movie, track, start, CFSTR(" "), textColour, backColour,
                                                           lines, 0, 0);
    }
    if (!text || *chosen == 0)
        return 0;
    Track track = Find_TEXT_Track_with_LAYER(movie, *chosen);
    if (!track)
        track = Create_Empty_TEXT_TRACK_v2(movie, *chosen, lines);
    if (!track)
        return 0;
    std::ignore = PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_v3(movie, track, end, text, textColour, backColour, lines,
                                                       hiliteStart, hiliteEnd);
    return 0;
}

OSErr PREP_ITEM__INSERT__cfStr_to_Text_Track_in_NEXT_FREE_LAYER(Movie movie, CFStringRef text, SInt16 layer,
                                                                TimeValue start, TimeValue end, RGBColor textColour,
                                                                RGBColor backColour, SInt32 lines, SInt16 hiliteStart,
                                                                SInt16 hiliteEnd)
{
    const std::optional<SInt16> chosen = freeLayer(movie, layer, start);
    if (!chosen)
        return -1;
    if (GetTrackDuration_TEXT_Track_with_LAYER(movie, *chosen) < start - 1)
        std::ignore = PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie, CFSTR(" "), *chosen, start, textColour, backColour, lines,
                                                       0, 0);
    std::ignore = PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie, text, *chosen, end, textColour, backColour, lines,
                                                   hiliteStart, hiliteEnd);
    return 0;
}
