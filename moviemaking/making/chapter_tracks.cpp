// The chapters of a made movie: the clips' times laid out as chapter times, and the chapter title,
// overlay, instance start, playback rate and source link tracks, one sample per chapter.
#include "chapter_tracks.h"

#include "core/text/cf_strings.h"
#include "chapter_records.h"
#include "drawing/movie_drawings.h"
#include "movie/prep_items.h"
#include "movie/text_tracks.h"
#include "movie/track_offsets.h"
#include "platform/media/qtmovie.h"
#include "ui/preferences/preference_store.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kGrey{50000, 50000, 50000};
constexpr TimeValue kEdgeSnap = 19;
constexpr int kMostChapterMarkers = 1000;

std::string pascalText(ConstStr255Param text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

ChapterClip chapterClipOf(const PREP_Item___ITEM_class& item)
{
    ChapterClip clip;
    clip.rowName = pascalText(item.c_row_Name_pStr);
    clip.cfRowName = item.c_row_Name_cf ? CFStringToUTF8(item.c_row_Name_cf.get()) : std::string();
    clip.addTitle = item.c_add_title != 0;
    clip.instanceNumber = item.c_instance_number;
    clip.labels = PREP_ITEM__Strings(item.c_labels);
    clip.freeTexts = PREP_ITEM__Strings(item.c_free_texts);
    return clip;
}

CFRef<CFMutableStringRef> emptyText()
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
}

std::string drawingDataOf(const PREP_Item___ITEM_class& item)
{
    return item.c_drawing_data ? CFStringToUTF8(item.c_drawing_data.get()) : std::string();
}

// The samples of one chapter, built from its clips in list order.
struct ChapterTexts {
    CFRef<CFMutableStringRef> title = emptyText();
    CFRef<CFMutableStringRef> overlay = emptyText();
    std::string sourceIds;   // "<SI>" elements, the last clip first
    std::string drawing;
};

ChapterTexts chapterTextsOf(const PREP_ITEM__Super_Class__& list, const std::vector<SInt32>& clips, SInt32 chapter)
{
    ChapterTexts texts;
    for (std::size_t k = 0; k < clips.size(); ++k) {
        const PREP_Item___ITEM_class& item = *list.Item(clips[k]);
        const ChapterClip clip = chapterClipOf(item);
        PREP_ITEM__Append_Codes_and_Labels_to_Chapter_info(chapter, &clip, texts.title.get());
        PREP_ITEM__Append___Codes_and_Labels_and_Free_Text___for_CUSTOM_TEXT_DATA(chapter, &clip, texts.overlay.get());
        texts.sourceIds = "<SI>" + pascalText(item.c_unique_instance_ID) + "</SI>" + texts.sourceIds;
        texts.drawing += drawingDataOf(item) + (k > 0 ? " <OVERLAP_INSTANCE>" : "");
    }
    return texts;
}

// The clips of the chapter that the item opens: the item and every later one with the same times.
std::vector<SInt32> chapterClips(const PREP_ITEM__Super_Class__& list, SInt32 first)
{
    std::vector<SInt32> clips{first};
    for (SInt32 next = list.PREP_ITEM__Next_prepartion_item_with_same_start_and_stop_times(first); next;
         next = list.PREP_ITEM__Next_prepartion_item_with_same_start_and_stop_times(next))
        clips.push_back(next);
    return clips;
}

// A clip the builder skipped (deleted, or its movie missing) has no span in the made movie and
// opens no chapter; a picture clip always opens one, any other unless an earlier clip has its times.
bool opensChapter(const PREP_ITEM__Super_Class__& list, SInt32 item)
{
    const PREP_Item___ITEM_class& clip = *list.Item(item);
    if (clip.c_insert_end_TV <= clip.c_insert_start_TV)
        return false;
    return clip.c_item_pic_H || !list.PREP_ITEM__previous_prepartion_item_with_same_start_and_stop_times(item);
}

bool isLastChapter(const PREP_ITEM__Super_Class__& list, SInt32 item)
{
    for (SInt32 later = item + 1; later <= list.Nu_Items(); ++later)
        if (opensChapter(list, later))
            return false;
    return true;
}

// The end of the chapter's samples: just past the first clip's segment, on the nearest video sample
// edge when one is close; the movie's end for the last chapter. Never past the movie's end, which
// would lengthen the movie.
TimeValue chapterEnd(Movie made, const PREP_Item___ITEM_class& first, bool last)
{
    const TimeValue duration = GetMovieDuration(made);
    if (last)
        return duration;
    TimeValue end = first.c_insert_end_TV + 2;
    const TimeValue edge = Get_Track_TimeValue_Egde_Closest_To_TimeValue(made, end, VideoMediaType);
    if (std::abs(edge - end) <= kEdgeSnap)
        end = edge + 1;
    return std::min(end, duration);
}

void limitTitle(CFMutableStringRef title)
{
    const CFStringRef pane = CFSTR("Movies");
    if (!Quillmatch_Preferences::bool_forPane_withKey(pane, CFSTR("Limit_chapter_track_text_to_enabled")))
        return;
    const long most = Quillmatch_Preferences::integer_forPane_withKey(pane, CFSTR("Limit_chapter_track_text_to_amount"));
    if (most >= 0 && CFStringGetLength(title) > most)
        CFString__Limit_cfMut_Length(title, most, CFSTR("..."));
}

void appendSample(Movie made, CFStringRef text, SInt16 layer, TimeValue end)
{
    std::ignore = PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(made, text, layer, end, kBlack, kGrey, 0, 0, 0);
}

void appendSample(Movie made, const std::string& text, SInt16 layer, TimeValue end)
{
    appendSample(made, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get(), layer, end);
}

std::string decimals(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The drawing over a chapter: its first clip's; for a broken clip a new drawing of the clip's length
// that combines the drawings of the chapter's clips, each moved back by its offset in its instance.
CFRef<KQDrawing*> chapterDrawing(const PREP_ITEM__Super_Class__& list, const std::vector<SInt32>& clips)
{
    const PREP_Item___ITEM_class& first = *list.Item(clips.front());
    if (!first.c_broken)
        return first.c_drawing;
    const auto combined = CFRef<KQDrawing*>::adopt(new KQDrawing());
    combined->setDuration(first.c_end_secs - first.c_start_secs);
    combined->setSize(CGSizeMake(0, 0));
    for (const SInt32 clip : clips)
        if (const KQDrawing* drawing = list.Item(clip)->c_drawing.get())
            combined->combineWithDrawing_timeOffset(drawing, -list.Item(clip)->c_offset_in_instance_secs);
    return combined;
}

}  // namespace

void PREP_ITEM__Super_Class__::PREP_ITEM__Attach_Chapter_Drawings(QTMovie* qtMovie) const
{
    if (!qtMovie || qtMovie->chapterCount() == 0)
        return;
    SInt32 chapter = 0;
    for (SInt32 n = 1; n <= Nu_Items(); ++n) {
        if (!opensChapter(*this, n))
            continue;
        const PREP_Item___ITEM_class& first = *Item(n);
        if (const CFRef<KQDrawing*> drawing = chapterDrawing(*this, chapterClips(*this, n))) {
            const auto info = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
            info->setDrawing(drawing.get());
            info->setDrawingCanBeSaved(!first.c_broken);
            if (!first.c_broken)
                info->setDrawingKeeper(first.c_drawing_keeper);
            info->setShowDrawingBackground(first.c_show_drawing_background != 0);
            QTMovie_KQMovieDrawings::kq_setInfo_forChapter(qtMovie, info.get(), chapter);
        }
        ++chapter;
    }
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Shuffle_Preparation_Items_to_Create_Chapter_Track(long mode)
{
    if (mode == kPrepBreakOverlaps) {
        PREP_ITEM__Sort_Items_by_Start_Time();
        for (SInt32 j = 1; j <= Nu_Items(); ++j) {
            double largestEnd = 0;
            PREP_ITEM__Get_largest_end_Time_in_range(1, j - 1, &largestEnd);
            const double gap = Item(j)->c_start_secs - largestEnd;
            if (gap > 0)
                PREP_ITEM__Shuffle_Items_forward_in_Range(gap, j, Nu_Items());
        }
        return 0;
    }
    double previousEnd = 0;
    for (SInt32 n = 1; n <= Nu_Items(); ++n) {
        PREP_Item___ITEM_class& item = *Item(n);
        item.c_end_secs += previousEnd - item.c_start_secs;
        item.c_start_secs = previousEnd;
        previousEnd = item.c_end_secs;
    }
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Make_CHAPTER_and_OVERLAY_TEXT_data_tracks_using_Movie_preparation_items(
    Movie made, QTMovie* qtMovie)
{
    if (!made)
        return 0;
    PREP_ITEM__Attach_Chapter_Drawings(qtMovie);
    const bool anyRate = PREP_ITEM__Get_First_Item_with_non_Zero_custom_playback_rate() != 0;
    SInt32 chapter = 0;
    for (SInt32 n = 1; n <= Nu_Items(); ++n) {
        if (!opensChapter(*this, n))
            continue;
        const PREP_Item___ITEM_class& first = *Item(n);
        ChapterTexts texts = chapterTextsOf(*this, chapterClips(*this, n), chapter + 1);
        limitTitle(texts.title.get());
        const TimeValue end = chapterEnd(made, first, isLastChapter(*this, n));
        appendSample(made, texts.title.get(), kTextLayerChapter, end);
        appendSample(made,
                     "<SOURCE_INSTANCES>" + texts.sourceIds + "</SOURCE_INSTANCES><OVERLAY_TEXT>" +
                         CFStringToUTF8(texts.overlay.get()) + "</OVERLAY_TEXT> <DRAWING_DATA>" + texts.drawing +
                         " </DRAWING_DATA>",
                     kTextLayerSourceInstances, end);
        appendSample(made, decimals("<instance_start>%.10f</instance_start>", first.c_source_start_secs),
                     kTextLayerInstanceStart, end);
        if (anyRate)
            appendSample(made, decimals("%.3f", first.c_custom_playback_rate), kTextLayerPlaybackRate, end);
        appendSample(made, "<SOURCE_INST>" + texts.sourceIds + "</SOURCE_INST>", kTextLayerSourceLink, end);
        ++chapter;
    }
    return 0;
}

Track MADE_MOVIE__Make_Chapter_Track_of_Video(Movie made)
{
    const Track chapters = Find_TEXT_Track_with_LAYER(made, kTextLayerChapter);
    if (!chapters)
        return nullptr;
    for (long n = 1; n <= GetMovieTrackCount(made); ++n) {
        const Track track = GetMovieIndTrack(made, n);
        if (track && GetTrackMediaType(track) == VideoMediaType && GetTrackReferenceCount(track, kChapterTrackReference) == 0)
            std::ignore = AddTrackReference(track, chapters, kChapterTrackReference, nullptr);
    }
    SetTrackEnabled(chapters, true);
    return chapters;
}

std::vector<double> MADE_MOVIE__Chapter_Start_Proportions(Movie movie)
{
    std::vector<double> proportions;
    const Track video = TRACK__get_First_Video_Track(movie, 0);
    const Track chapters = video ? GetTrackReference(video, kChapterTrackReference, 1) : nullptr;
    const TimeValue duration = movie ? GetMovieDuration(movie) : 0;
    if (!chapters || duration <= 0)
        return proportions;
    TimeValue time = 0;
    while (static_cast<int>(proportions.size()) < kMostChapterMarkers) {
        TimeValue start = -1;
        GetTrackNextInterestingTime(chapters, nextTimeMediaSample | nextTimeEdgeOK, time, fixed1, &start, nullptr);
        if (start < 0 || start >= duration)
            break;
        proportions.push_back(static_cast<double>(start) / duration);
        time = start + 1;
    }
    return proportions;
}
