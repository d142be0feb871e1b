// Text tracks of made movies.
#include "movie/text_tracks.h"

#include "core/text/translation.h"
#include "movie/track_geometry.h"
#include "movie/track_queries.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr SInt32 kDefaultFontSize = 20;
constexpr SInt32 kDefaultWidth = 720;
constexpr SInt16 kByteStringBoxRight = 900;
constexpr RGBColor kHiliteColour{10000, 10000, 10000};

SInt32 naturalHeight(Movie movie)
{
    const Rect bounds = TEXT_TRACKS__Natural_Bounds_without_Text(movie);
    return bounds.bottom - bounds.top;
}

SInt32 fontSizeFor(SInt32 height)
{
    return height == 0 ? kDefaultFontSize : height * 20 / 480;
}

SInt32 firstVideoWidth(Movie movie)
{
    SInt32 width = 0, height = 0;
    Get_Source_Width_Height_nth_VIDEO_track(movie, 1, &width, &height);
    return width;
}

// The language of the media from the interface language (the movie toolbox's language codes).
SInt16 mediaLanguage()
{
    switch (gLANGUAGE) {
    case kLanguageFrench: return 1;
    case kLanguageGerman: return 2;
    case kLanguageItalian: return 3;
    case kLanguageDutch: return 4;
    case kLanguageSpanish: return 6;
    case kLanguagePortuguese: return 8;
    case kLanguageJapanese: return 11;
    case kLanguageArabic: return 12;
    case kLanguageGreek: return 14;
    case kLanguageTurkish: return 17;
    case kLanguageThai: return 22;
    case kLanguageKorean: return 23;
    case kLanguageRussian: return 32;
    case kLanguageChineseSimplified: return 33;
    default: return 0;
    }
}

std::u16string charactersOf(CFStringRef text)
{
    std::u16string characters(static_cast<std::size_t>(CFStringGetLength(text)), u'\0');
    CFStringGetCharacters(text, CFRange{0, CFStringGetLength(text)}, characters.data());
    return characters;
}

std::string lowBytesOf(CFStringRef text)
{
    std::string bytes;
    for (char16_t character : charactersOf(text))
        bytes.push_back(static_cast<char>(character & 0xFF));
    return bytes;
}

Rect textBox(SInt32 bottom, SInt32 right)
{
    return Rect{0, 0, static_cast<SInt16>(std::clamp(bottom, 0, 32767)), static_cast<SInt16>(std::clamp(right, 0, 32767))};
}

// Adds one sample to the track's media and inserts it at the track's end.
OSErr addAndInsert(Track track, const std::vector<UInt8>& sample, const TextDescription& description, TimeValue duration)
{
    const TimeValue trackEnd = GetTrackDuration(track);
    TimeValue mediaTime = 0;
    if (AddTextMediaSample(track, sample, description, duration, &mediaTime) != noErr)
        return -1;
    return InsertTextMediaIntoTrack(track, trackEnd, mediaTime, duration, fixed1);
}

// Appends raw bytes as one sample up to endTime with display flags 0 (544 and delay 1200 on the
// source-link layer).
OSErr appendBytes(Movie movie, Track track, TimeValue endTime, std::string_view bytes, RGBColor textColour,
                  RGBColor backColour, SInt32 lines, SInt32 right, bool scrollOnLinkLayer)
{
    if (!movie || !track)
        return -1;
    const TimeValue duration = endTime - GetTrackDuration(track);
    std::optional<std::vector<UInt8>> sample = platform::media::byteTextSample(bytes);
    if (duration <= 0 || !sample || GetTextMediaTimeScale(track) == 0)
        return 0;
    TextDescription description;
    description.fontNumber = static_cast<SInt16>(FONT__g_PREFERENCE_Font_Type);
    description.fontSize = static_cast<SInt16>(TEXT_TRACKS__Get_Movie_Adjusted_FONT_SIZE(movie));
    description.textColor = textColour;
    description.backColor = backColour;
    description.textBox = textBox(static_cast<SInt32>(lines * TEXT_TRACKS__Line_Height(movie)), right);
    if (scrollOnLinkLayer && GetTrackLayer(track) == kTextLayerSourceLink) {
        description.displayFlags = dfScrollIn | dfContinuousScroll;
        description.scrollDelay = 1200;
    }
    return addAndInsert(track, *sample, description, duration);
}

}  // namespace

QTTrack* KQFindTextTrackWithLayer(QTMovie* movie, SInt16 layer)
{
    Movie model = movie ? movie->quickTimeMovie() : nullptr;
    for (long index = 1; index <= GetMovieTrackCount(model); ++index) {
        Track track = GetMovieIndTrack(model, index);
        if (GetTrackMediaType(track) == TextMediaType && GetTrackLayer(track) == layer)
            return QTTRACK__getQTTrackfromTrack(movie, track);
    }
    return nullptr;
}

TimeValue GetTrackDuration_TEXT_Track_with_LAYER(Movie movie, SInt16 layer)
{
    Track track = Find_TEXT_Track_with_LAYER(movie, layer);
    return track ? GetTrackDuration(track) : 0;
}

Track Create_Empty_TEXT_TRACK_v2(Movie movie, SInt16 layer, SInt32 lines)
{
    SInt32 width = 0, height = 0;
    if (Get_Source_Width_Height_nth_VIDEO_track(movie, 1, &width, &height) != 0)
        return nullptr;
    const auto lineHeight = static_cast<SInt32>(TEXT_TRACKS__Line_Height(movie));
    Track track = NewMovieTrack(movie, width * fixed1, lines * lineHeight * fixed1, 0);
    if (!track || NewTrackTextMedia(track, GetMovieTimeScale(movie)) != noErr) {
        std::ignore = RemoveMovieTrack(movie, track);
        return nullptr;
    }
    MatrixRecord identity;
    SetTrackMatrix(track, &identity);
    SetTrackLayer(track, layer);
    SetTrackEnabled(track, true);
    return track;
}

Track Create_Empty_TEXT_TRACK(Movie movie, SInt32 row, SInt16 layer)
{
    SInt32 width = 0, height = 0;
    if (Get_Source_Width_Height_nth_VIDEO_track(movie, 1, &width, &height) != 0)
        return nullptr;
    const double lineHeight = TEXT_TRACKS__Line_Height(movie);
    Track track = Create_Empty_TEXT_TRACK_v2(movie, layer, 1);
    if (track && row > 0) {
        MatrixRecord moved;
        moved.matrix[2][1] = X2Fix(height + lineHeight * (row - 1));
        SetTrackMatrix(track, &moved);
    }
    return track;
}

OSErr PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(Movie movie, CFStringRef text, SInt16 layer, TimeValue endTime,
                                                    RGBColor textColour, RGBColor backColour, SInt32 lines,
                                                    SInt16 hiliteStart, SInt16 hiliteEnd)
{
    if (!movie)
        return -1;
    if (!text)
        return 0;
    Track track = Find_TEXT_Track_with_LAYER(movie, layer);
    if (!track)
        track = Create_Empty_TEXT_TRACK_v2(movie, layer, lines);
    if (!track)
        return -3;
    const TimeValue duration = endTime - GetTrackDuration(track);
    if (duration < 2 || GetTextMediaTimeScale(track) == 0)
        return -1;
    const SInt32 width = firstVideoWidth(movie);
    TextDescription description;
    description.fontNumber = static_cast<SInt16>(FONT__g_PREFERENCE_Font_Type);
    description.fontSize = static_cast<SInt16>(TEXT_TRACKS__Get_Movie_Adjusted_FONT_SIZE(movie));
    description.textColor = textColour;
    description.backColor = backColour;
    description.textBox = textBox(static_cast<SInt32>(lines * TEXT_TRACKS__Line_Height(movie)), width ? width : kDefaultWidth);
    description.displayFlags = layer <= 0 ? dfClipToTextBox : dfDontDisplay;
    description.hiliteStart = hiliteStart;
    description.hiliteEnd = hiliteEnd;
    description.hasHiliteColor = true;
    description.hiliteColor = kHiliteColour;
    description.encoding = kTextEncodingUnicode;
    description.language = mediaLanguage();
    std::optional<std::vector<UInt8>> sample = platform::media::unicodeTextSample(charactersOf(text));
    if (!sample)
        return 0;
    return addAndInsert(track, *sample, description, duration);
}

OSErr Append_Str_to_Text_Track(Movie movie, Track track, TimeValue endTime, ConstStr255Param text, RGBColor textColour,
                               RGBColor backColour, SInt32 lines)
{
    if (!text)
        return -1;
    const std::string_view bytes(reinterpret_cast<const char*>(text + 1), text[0]);
    return appendBytes(movie, track, endTime, bytes, textColour, backColour, lines, kByteStringBoxRight, true);
}

OSErr Append_Str_to_Text_Track(Movie movie, Track track, TimeValue endTime, CFStringRef text, RGBColor textColour,
                               RGBColor backColour, SInt32 lines)
{
    if (!text)
        return -1;
    const SInt32 width = firstVideoWidth(movie);
    return appendBytes(movie, track, endTime, lowBytesOf(text), textColour, backColour, lines,
                       width ? width : kDefaultWidth, false);
}

OSErr Add_Text_To_Movie_V2(Movie movie, ConstStr255Param text, SInt32 n, double startSecs, double endSecs,
                           RGBColor textColour, SInt32, RGBColor backColour, Boolean chapter, Boolean disabled,
                           SInt16 layer)
{
    SInt32 width = 0, height = 0;
    if (!movie || !text || Get_Source_Width_Height_nth_VIDEO_track(movie, 1, &width, &height) != 0)
        return -2;
    const auto lineHeight = static_cast<SInt32>(TEXT_TRACKS__Line_Height(movie));
    Track track = Get_Nth_Track_of_Type(movie, TextMediaType, n);
    if (!track) {
        track = NewMovieTrack(movie, width * fixed1, lineHeight * fixed1, 0);
        if (!track)
            return -3;
        if (NewTrackTextMedia(track, GetMovieTimeScale(movie)) != noErr) {
            std::ignore = RemoveMovieTrack(movie, track);
            return -4;
        }
        MatrixRecord placed;
        if (!chapter)
            placed.matrix[2][1] = (height + lineHeight * (n - 1)) * fixed1;
        SetTrackMatrix(track, &placed);
    }
    const TimeScale scale = GetTextMediaTimeScale(track);
    const auto duration = static_cast<TimeValue>((endSecs - startSecs) * scale);
    std::optional<std::vector<UInt8>> sample =
        platform::media::byteTextSample(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
    TextDescription description;
    description.fontNumber = static_cast<SInt16>(FONT__g_PREFERENCE_Font_Type);
    description.fontSize = static_cast<SInt16>(TEXT_TRACKS__Get_Movie_Adjusted_FONT_SIZE(movie));
    description.textColor = textColour;
    description.backColor = backColour;
    description.textBox = textBox(200, kByteStringBoxRight);
    TimeValue mediaTime = 0;
    if (duration <= 0 || !sample || AddTextMediaSample(track, *sample, description, duration, &mediaTime) != noErr)
        return -5;
    OSErr error = InsertTextMediaIntoTrack(track, static_cast<TimeValue>(startSecs * scale), mediaTime, duration, fixed1);
    if (error != noErr)
        return error;
    const TimeValue movieDuration = GetMovieDuration(movie), trackDuration = GetTrackDuration(track);
    if (movieDuration - trackDuration <= 1 && trackDuration > 0 && movieDuration > 0)
        std::ignore = ScaleTrackSegment(track, 0, trackDuration, movieDuration);
    if (chapter)
        std::ignore = AddTrackReference(track, track, kChapterTrackReference, nullptr);
    if (layer != 0)
        SetTrackLayer(track, layer);
    SetTrackEnabled(track, !disabled);
    return noErr;
}

OSErr TEXT_TRACK___Resposition_NATURAL_offset_at_bottom_of_Movie_v2(Movie movie, Track track, SInt32 offset)
{
    if (!movie || !track)
        return -1;
    if (OSErr pending = GetMoviesStickyError(); pending != noErr)
        return pending;
    if (GetTrackDuration(track) == 0 || GetTrackMediaType(track) != TextMediaType)
        return -1;
    const Rect bounds = TEXT_TRACKS__Natural_Bounds_without_Text(movie);
    if (bounds.right <= bounds.left || bounds.bottom - bounds.top <= 0)
        return 0;
    MatrixRecord moved;
    moved.matrix[2][1] = (bounds.bottom - bounds.top + offset) * fixed1;
    SetTrackMatrix(track, &moved);
    return noErr;
}

SInt32 TEXT_TRACKS__Get_Movie_Adjusted_FONT_SIZE(Movie movie)
{
    return movie ? fontSizeFor(naturalHeight(movie)) : kDefaultFontSize;
}

double TEXT_TRACKS__Line_Height(Movie movie)
{
    const SInt32 height = movie ? naturalHeight(movie) : 0;
    return height == 0 ? 28.0 : fontSizeFor(height) * 1.4;
}

double TEXT_TRACKS__Scrolling_Line_Height(Movie movie)
{
    const SInt32 height = movie ? naturalHeight(movie) : 0;
    return height == 0 ? 30.0 : fontSizeFor(height) * 1.5;
}

Rect TEXT_TRACKS__Natural_Bounds_without_Text(Movie movie)
{
    Rect bounds{};
    std::ignore = TRACKS__Set_Activation_state_for_all_tracks_of_Type(movie, TextMediaType, false);
    GetMovieNaturalBoundsRect(movie, &bounds);
    std::ignore = TRACKS__Set_Activation_state_for_all_tracks_of_Type(movie, TextMediaType, true);
    return bounds;
}

OSErr TRACKS__Set_Activation_state_for_all_tracks_of_Type(Movie movie, OSType mediaType, Boolean enabled)
{
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        if (track && GetTrackMediaType(track) == mediaType)
            SetTrackEnabled(track, enabled);
    }
    return noErr;
}

Rect PREP_ITEM__Get___MOVIE_BOX___for_new_Movie_with_TEXT_tracks_given_original_source_movie(
    QTMovie*, QTMovie* newQTMovie, Movie sourceMovie, Movie newMovie, double* ratio)
{
    if (ratio)
        *ratio = 1.0;
    if (!sourceMovie)
        return Rect{};
    const Rect withoutText = TEXT_TRACKS__Natural_Bounds_without_Text(newMovie);
    for (SInt16 layer : {kTextLayerChapter, kTextLayerCellIdentifier})
        if (Track track = Find_TEXT_Track_with_LAYER(newMovie, layer))
            SetTrackEnabled(track, false);
    Rect withBand{};
    GetMovieNaturalBoundsRect(newMovie, &withBand);
    const SInt32 heightWithout = withoutText.bottom - withoutText.top;
    if (ratio && heightWithout != 0)
        *ratio = double(withBand.bottom - withBand.top) / heightWithout;
    return withBand;
}
