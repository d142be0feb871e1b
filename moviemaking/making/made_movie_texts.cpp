#include "made_movie_texts.h"

#include "scrolling_text.h"
#include "movie/text_track_reading.h"
#include "movie/text_tracks.h"
#include "movie/user_data_text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt32 kTextLevels = 30;   // levels above the base layer, the base layer being level 0
constexpr RGBColor kCodeColour{50000, 50000, 0};
constexpr RGBColor kCodeBack{1000, 1000, 1000};
constexpr RGBColor kNoteColour{30000, 60000, 30000};
constexpr RGBColor kNoteBack{1000, 0, 0};

CFStringRef firstNote(const PREP_Item___ITEM_class& item)
{
    const CFStringRef note = item.c_free_texts.GArray_Get_Item_cfStr_Ptr(1);
    return note ? note : CFSTR(" ");
}

double trackHeight(Track track)
{
    Fixed width = 0, height = 0;
    GetTrackDimensions(track, &width, &height);
    return std::max(0.0, Fix2X(height));
}

}  // namespace

CFStringRef PREP_ITEM__Copy_Instance_Text(const PREP_Item___ITEM_class& item, SInt32* codeLength)
{
    CFMutableStringRef text = CFStringCreateMutable(nullptr, 0);
    if (item.c_row_Name_cf) {
        if (!item.c_add_title)
            CFStringAppend(text, item.c_row_Name_cf.get());
    } else {
        const auto name = CFRef<CFStringRef>::adopt(
            CFStringCreateWithPascalString(nullptr, item.c_row_Name_pStr, kCFStringEncodingMacRoman));
        CFStringAppend(text, name.get());
    }
    if (CFStringGetLength(text) > 0) {
        const auto number = CFRef<CFStringRef>::adopt(
            CFStringCreateWithFormat(nullptr, nullptr, CFSTR("  #%d:"), item.c_instance_number));
        CFStringAppend(text, number.get());
    }
    *codeLength = static_cast<SInt32>(CFStringGetLength(text));
    for (SInt32 n = 1; n <= item.c_labels.GArray_Nu_Items(); ++n) {
        CFStringAppend(text, n > 1 ? CFSTR(",  ") : CFSTR("  "));
        CFStringAppend(text, item.c_labels.GArray_Get_Item_cfStr_Ptr(n));
    }
    return text;
}

SInt32 PREP_ITEM__Write_Clip_Texts(Movie made, const PREP_Item___ITEM_class& item, SInt32 notes, SInt32 noteLines,
                                   TimeValue start, TimeValue end)
{
    start = std::max<TimeValue>(start, 0);
    SInt32 codeLength = 0;
    const auto text = CFRef<CFStringRef>::adopt(PREP_ITEM__Copy_Instance_Text(item, &codeLength));
    std::ignore = PREP_ITEM__INSERT__SCROLLING_cfStr_to_Text_Track_in_NEXT_FREE_LAYER(made, kTextLayerCodeBand, start, end, text.get(),
                                                                       kCodeColour, kCodeBack, 1, 0,
                                                                       static_cast<SInt16>(codeLength));
    if (notes > 0)
        std::ignore = PREP_ITEM__INSERT__SCROLLING_cfStr_to_Text_Track_in_NEXT_FREE_LAYER(made, kTextLayerNotesBand, start, end,
                                                                           firstNote(item), kNoteColour, kNoteBack,
                                                                           std::max<SInt32>(noteLines, 1), 0, 0);
    return 0;
}

SInt32 PREP_ITEM__Stack_Text_Levels(Movie made)
{
    SInt32 offset = 0, placed = 0;
    const TimeValue duration = GetMovieDuration(made);
    for (SInt32 level = 0; level <= kTextLevels; ++level) {
        for (const SInt16 base : {kTextLayerCodeBand, kTextLayerNotesBand}) {
            const auto layer = static_cast<SInt16>(base + level);
            const Track track = Find_TEXT_Track_with_LAYER(made, layer);
            if (!track)
                continue;
            if (GetTrackDuration(track) < duration)
                std::ignore = PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(made, CFSTR(" "), layer, duration,
                                                              base == kTextLayerCodeBand ? kCodeColour : kNoteColour,
                                                              base == kTextLayerCodeBand ? kCodeBack : kNoteBack, 2, 0, 0);
            ClearMoviesStickyError();   // an earlier failure elsewhere must not stop the placing
            std::ignore = TEXT_TRACK___Resposition_NATURAL_offset_at_bottom_of_Movie_v2(made, track, offset);
            SetTrackEnabled(track, true);
            offset += static_cast<SInt32>(trackHeight(track));
            ++placed;
        }
    }
    return placed;
}

SInt32 KQCountLines(CFStringRef text)
{
    SInt32 lines = 0;
    const CFIndex length = text ? CFStringGetLength(text) : 0;
    for (CFIndex n = 0; n < length; ++n) {
        const UniChar c = CFStringGetCharacterAtIndex(text, n);
        lines += c == 10 || c == 11 || c == 13;
    }
    return lines;
}

SInt32 KQTrackTextGetMaximumTextLinesForTextTrack(Movie movie, Track track)
{
    if (!track || GetTrackDuration(track) == 0)
        return 0;
    SInt32 most = 0;
    TimeValue time = GetTrackOffset(track);
    while (time >= 0 && time < GetTrackDuration(track)) {
        CFStringRef text = nullptr;
        if (TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(track, time, &text, nullptr) == 0 && text) {
            most = std::max(most, KQCountLines(text));
            CFRelease(text);
        }
        TimeValue next = -1, unused = 0;
        GetTrackNextInterestingTime(track, nextTimeMediaSample, time, fixed1, &next, &unused);
        if (next <= time)
            break;
        time = next;
    }
    (void)movie;
    return most;
}

void KQSetTextBoxSizeInMovieToMaxiumNumberOfLines(Movie movie)
{
    double lineHeight = 0;
    if (USER_DATA_TEXT__Get_Movie_Double(movie, kLineHeightUserData, &lineHeight) != 0 || lineHeight < 1)
        return;
    const Track track = Find_TEXT_Track_with_LAYER(movie, kTextLayerNotesBand);
    if (!track)
        return;
    const double height = std::trunc(KQTrackTextGetMaximumTextLinesForTextTrack(movie, track) * (lineHeight - 2));
    Fixed width = 0, present = 0;
    GetTrackDimensions(track, &width, &present);
    if (height < Fix2X(present))
        SetTrackDimensions(track, width, X2Fix(height));
}
