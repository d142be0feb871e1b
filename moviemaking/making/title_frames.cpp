// Title frames and the mini static text movie.
#include "title_frames.h"

#include "core/files/folder_write_check.h"
#include "movie/track_geometry.h"
#include "movie/user_data_text.h"
#include "platform/cf/url.h"
#include "platform/media/reference_movie.h"
#include "platform/media/still_movie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/user_folders.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>


namespace fs = std::filesystem;
using platform::media::FrameColour;
using platform::media::FrameText;

namespace {

constexpr const char* kMiniMovieName = "TL static TEXT ";
constexpr SInt32 kSamplesPerFrame = 8;
constexpr SInt32 kMaxInsertions = 1000;
constexpr SInt32 kMaxLayoutPasses = 600;
constexpr SInt32 kMaxTitleMeasurements = 1000;
constexpr double kSameTime = 1e-9;
constexpr SInt16 kDeepBox = 32000;
constexpr FrameColour kQuickDrawBlue{0, 0, 255};
constexpr FrameColour kFrameGrey{117, 117, 117};   // grey level 30000
constexpr FrameColour kWhite{255, 255, 255};
constexpr FrameColour kYellow{255, 255, 0};
constexpr FrameColour kBlack{0, 0, 0};

Rect rectOf(double top, double left, double bottom, double right)
{
    return Rect{static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(bottom), static_cast<SInt16>(right)};
}

Rect inset(const Rect& r, int dx, int dy)
{
    return rectOf(r.top + dy, r.left + dx, r.bottom - dy, r.right - dx);
}

std::string userFolder(OSType type)
{
    FSRef found{};
    if (FSFindFolder(kOnAppropriateDisk, type, kCreateFolder, &found) != noErr)
        return {};
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, &found));
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle) : nullptr);
    return path ? CFStringToUTF8(path.get()) : std::string();
}

std::string firstFreeMiniPath(const fs::path& folder)
{
    std::error_code error;
    if (!fs::exists(folder / kMiniMovieName, error))
        return (folder / kMiniMovieName).string();
    for (int n = 2;; ++n)
        if (!fs::exists(folder / (kMiniMovieName + std::to_string(n)), error))
            return (folder / (kMiniMovieName + std::to_string(n))).string();
}

void frameSize(Movie working, SInt32& width, SInt32& height)
{
    Get_Source_Width_Height_nth_VIDEO_track(working, 1, &width, &height);
    SInt32 across = 0, down = 0;
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(working, &across, &down);
    if (across >= 1 && down >= 1) {
        width *= across;
        height *= down;
    }
    width = width / 2 * 2;
    height = height / 2 * 2;
}

// Frames per second of the first video track, clamped to 25 .. 31.
double framesPerSecond(Track video)
{
    TrackMediaDescription description;
    double rate = 25;
    if (GetTrackMediaDescription(video, &description) == noErr && description.duration > 0 && description.durationScale > 0)
        rate = double(description.sampleCount) * description.durationScale / description.duration;
    return std::clamp(rate, 25.0, 31.0);
}

FrameText styleOf(double size, bool centred = false)
{
    FrameText style;
    style.pixelSize = std::max(1.0, size);
    style.centred = centred;
    return style;
}

StillFrame pictureOfItemMovie(const TitleFrameItem& item, SInt32 width, SInt32 height)
{
    Movie movie = nullptr;
    if (NewMovieFromPath(item.moviePath, &movie) != noErr)
        return StillFrame(0, 0);
    Dispose_all_tracks_of_Type(movie, TextMediaType);
    const auto at = static_cast<TimeValue>(std::max(0.0, item.startSecs) * GetMovieTimeScale(movie));
    StillFrame picture = platform::media::MoviePictureAtTime(movie, std::min(at, GetMovieDuration(movie)), width, height);
    DisposeMovie(movie);
    return picture;
}

std::size_t characterCount(const std::string& utf8)
{
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string joinedLabels(const TitleFrameItem& item)
{
    std::string joined;
    for (const std::string& label : item.labels)
        joined += (joined.empty() ? "" : ", ") + label;
    return joined;
}

// One layout pass of code lines and labels from the item on, drawn when image is given; the bottom
// of the last text.
double layoutCodeAndLabels(StillFrame* image, const Rect& area, TitleFrameList& list, SInt32 first, int size,
                           SInt32& budget)
{
    const FrameText style = styleOf(size);
    double position = area.top;
    const TitleFrameItem* firstItem = list.item(first);
    for (SInt32 number = first; list.item(number) && budget > 0; ++number, --budget) {
        const TitleFrameItem& item = *list.item(number);
        if (number != first) {
            const bool sameTimes = std::abs(item.startSecs - firstItem->startSecs) < kSameTime
                && std::abs(item.endSecs - firstItem->endSecs) < kSameTime;
            if (!sameTimes || !(list.makeMovieOption <= 0 || list.makeMovieOption == 10))
                break;
        }
        const std::string code = item.rowName + " #" + std::to_string(item.instanceNumber) + ":";
        const Rect codeBox = rectOf(position + size, area.left, kDeepBox, area.right);
        if (image) {
            TEXT__draw_black_background(*image, code, codeBox, size);
            image->drawText(code, codeBox, style, kWhite);
        }
        position = codeBox.top + platform::media::ShippedFontTextHeight(code, style, area.right - area.left);
        const std::string labels = joinedLabels(item);
        if (characterCount(labels) >= 2) {
            const Rect box = rectOf(position, area.left + size, kDeepBox, area.right);
            if (image) {
                TEXT__draw_black_background(*image, labels, box, size);
                image->drawText(labels, box, style, kYellow);
            }
            position += platform::media::ShippedFontTextHeight(labels, style, box.right - box.left);
        }
    }
    return position;
}

}  // namespace

TitleFrameItem* TitleFrameList::item(SInt32 number)
{
    return number >= 1 && number <= static_cast<SInt32>(items.size()) ? &items[static_cast<std::size_t>(number - 1)]
                                                                      : nullptr;
}

std::string PREP_ITEM__Program_Data_Folder()
{
    const std::string data = userFolder(kApplicationSupportFolderType);
    return data.empty() ? std::string() : (fs::path(data) / "Quillmatch").string();
}

SInt32 PREP_ITEM__Find_or_CREATE_folder__for_MOVIE_MINI_PARTS__and_test_for_read_write_access__y7(std::string* folder)
{
    if (!folder)
        return -1;
    if (Can_write_read_and_delete_to_FSRef(*folder))
        return 0;
    const std::string documents = userFolder(kDocumentsFolderType);
    for (const std::string& candidate :
         {PREP_ITEM__Program_Data_Folder(), documents.empty() ? documents : (fs::path(documents) / "Quillmatch").string()}) {
        std::error_code error;
        if (!candidate.empty())
            fs::create_directories(candidate, error);
        if (Can_write_read_and_delete_to_FSRef(candidate)) {
            *folder = candidate;
            return 0;
        }
    }
    return -1;
}

SInt32 PREP_ITEM__Create_EMPTY_mini_STATIC_TEXT_movie_(Movie madeMovie, std::string* path)
{
    if (!madeMovie || !path)
        return -1;
    const std::string mini = firstFreeMiniPath(fs::path(*path).parent_path());
    Movie empty = NewMovie(0);
    const OSErr error = platform::media::WriteReferenceMovie(empty, mini);
    DisposeMovie(empty);
    if (error != noErr)
        return error;
    *path = mini;
    return 0;
}

SInt32 PREP_ITEM__Add_static_movie_FRAME_to_text_movie_on_disk_2006(TitleFrameList& list, SInt32 itemCount,
                                                                    SInt32 itemNumber, Movie workingMovie,
                                                                    const std::string& miniPath, SInt32 titleMode)
{
    TitleFrameItem* item = list.item(itemNumber);
    if (!workingMovie || !item)
        return -1;
    item->frameStart = item->frameEnd = 0;
    std::error_code error;
    if (!fs::exists(miniPath, error)) {
        MSG_trans(PSTR("The STATIC text movie file does not exist."));
        return -3;
    }
    Movie mini = nullptr;
    if (platform::media::ReadReferenceMovie(miniPath, &mini) != noErr)
        return -4;
    const SInt64 start = GetMovieDuration(mini);
    item->frameStart = start;
    SInt32 width = 0, height = 0;
    frameSize(workingMovie, width, height);
    Track workingVideo = Get_Nth_Track_of_Type(workingMovie, 0, 1);
    if (width <= 0 || height <= 0 || !workingVideo) {
        if (workingVideo)
            MSG_trans(PSTR("Could not get source image."));
        DisposeMovie(mini);
        return -1;
    }
    const TimeScale miniScale = GetTrackMediaTimeScale(Get_Nth_Track_of_Type(mini, 0, 1));
    const TimeScale mediaScale = std::max<TimeScale>(1, miniScale ? miniScale : GetTrackMediaTimeScale(workingVideo));

    StillFrame frame(width, height);
    frame.fill(kQuickDrawBlue);
    const Rect bounds = frame.bounds();
    if (item->picture) {
        frame.draw(*item->picture, bounds);
        if (titleMode) {
            frame.fill(FrameColour{0, 0, 0, 178});
            frame.draw(*item->picture, inset(bounds, width / 10, height / 10));
            frame.fill(FrameColour{0, 0, 0, 26});
            PREP_ITEM__Draw_Movie_Title_TEXT_ONLY_on_image__809(frame, bounds, item);
        }
    } else {
        const auto at = static_cast<TimeValue>(item->startSecs * GetMovieTimeScale(workingMovie));
        frame.draw(platform::media::MoviePictureAtTime(workingMovie, at, width, height), bounds);
        if (titleMode)
            PREP_ITEM__Draw_Movie_TITLE_on_image__y706(frame, bounds, list, itemNumber, itemCount);
        else
            PREP_ITEM__Draw_Code_and_Labels_on_image__y706(frame, bounds, list, itemNumber);
    }

    const auto sampleDuration = std::max<SInt32>(1, static_cast<SInt32>(mediaScale * (1.0 / framesPerSecond(workingVideo))));
    const std::string framePath = miniPath + " " + std::to_string(start) + ".mov";
    Movie frameMovie = nullptr;
    if (!platform::media::WriteStillMovie(framePath, {{&frame, kSamplesPerFrame, sampleDuration}}, mediaScale)
        || NewMovieFromPath(framePath, &frameMovie) != noErr) {
        DisposeMovie(mini);
        return -1;
    }
    std::ignore = InsertMovieSegment(frameMovie, mini, 0, GetMovieDuration(frameMovie), static_cast<TimeValue>(start));
    DisposeMovie(frameMovie);
    USER_DATA_TEXT__Set_Movie_Track_Text(Get_Nth_Track_of_Type(mini, 0, 1), kFullFrameUserData, PSTR("1"));
    const OSErr written = platform::media::WriteReferenceMovie(mini, miniPath);
    item->frameEnd = GetMovieDuration(mini);
    DisposeMovie(mini);
    return written;
}

SInt32 PREP_ITEM__Add_Frames_from_mini_static_text_movie_to_Movie_being_created(const std::string& miniPath,
                                                                                Movie madeMovie,
                                                                                const TitleFrameItem* item,
                                                                                double frameSeconds)
{
    Movie mini = nullptr;
    if (!madeMovie || platform::media::ReadReferenceMovie(miniPath, &mini) != noErr)
        return -3;
    SInt64 pieceStart = 0, pieceLength = 0;
    if (item && item->frameEnd > 0 && item->frameEnd > item->frameStart) {
        pieceLength = (item->frameEnd - item->frameStart) / 4;
        pieceStart = item->frameStart + pieceLength;
    }
    const TimeScale scale = GetMovieTimeScale(madeMovie);
    const double startSeconds = double(GetMovieDuration(madeMovie)) / scale;
    for (SInt32 inserted = 0; pieceLength > 0 && inserted < kMaxInsertions
         && double(GetMovieDuration(madeMovie)) / scale - startSeconds < frameSeconds;
         ++inserted)
        std::ignore = InsertMovieSegment(mini, madeMovie, static_cast<TimeValue>(pieceStart), static_cast<TimeValue>(pieceLength),
                           GetMovieDuration(madeMovie));
    DisposeMovie(mini);
    return 0;
}

double PREP_ITEM__Frame_Seconds_for_Organizer_Export(const TitleFrameList& list, const TitleFrameItem* item)
{
    return item && item->customPictureSeconds != 0 ? item->customPictureSeconds : list.frameSeconds;
}

SInt32 PREP_ITEM__Draw_Movie_TITLE_on_image__y706(StillFrame& image, const Rect& frame, TitleFrameList& list,
                                                  SInt32 first, SInt32 last)
{
    const double w = frame.right - frame.left, h = frame.bottom - frame.top;
    image.fill(FrameColour{0, 0, 0, static_cast<UInt8>(list.maxPictures <= 0 ? 255 : 178)}, &frame);
    SInt32 runEnd = first;
    for (SInt32 number = first + 1; number <= last; ++number) {
        const TitleFrameItem* item = list.item(number);
        if (item && item->addTitle)
            break;
        runEnd = number;
    }
    const SInt32 pictures = std::min(list.maxPictures, runEnd - first + 1);
    runEnd = first + std::max(pictures, 1) - 1;
    SInt32 titled = 0;
    for (SInt32 number = first; number <= runEnd; ++number)
        titled += list.item(number) && list.item(number)->addTitle;
    const SInt32 n = pictures - titled;
    const double mx = 0.1 * w, my = 0.1 * h;
    const double pw = n > 0 ? 1.2 * w / n : 0, ph = n > 0 ? 1.2 * h / n : 0;
    const double sx = n > 1 ? (0.8 * w - pw) / (n - 1) : 0, sy = n > 1 ? (0.8 * h - ph) / (n - 1) : 0;
    for (SInt32 number = runEnd; n >= 1 && number >= first + 1; --number) {
        const TitleFrameItem* item = list.item(number);
        std::error_code error;
        if (!item || item->addTitle || !fs::exists(item->moviePath, error))
            continue;
        const int k = number - (first + 1);
        const double left = std::trunc(k * sx + mx), top = std::trunc(k * sy + my);
        const Rect place = n == 1 ? inset(frame, int(mx), int(my))
                                  : rectOf(frame.top + top, frame.left + left, frame.top + std::trunc(top + ph),
                                           frame.left + std::trunc(left + pw));
        image.draw(pictureOfItemMovie(*item, place.right - place.left, place.bottom - place.top), place);
        image.frameRect(place, kFrameGrey);
    }
    return PREP_ITEM__Draw_Movie_Title_TEXT_ONLY_on_image__809(image, frame, list.item(first));
}

SInt32 PREP_ITEM__Draw_Movie_Title_TEXT_ONLY_on_image__809(StillFrame& image, const Rect& frame,
                                                           const TitleFrameItem* item)
{
    if (!item || item->rowName.empty())
        return 0;
    const double w = frame.right - frame.left;
    drawTextTitleInContext(image, frame, static_cast<int>(std::trunc(0.75 * w)) / 10, item->rowName);
    return 0;
}

SInt32 PREP_ITEM__Draw_Code_and_Labels_on_image__y706(StillFrame& image, const Rect& frame, TitleFrameList& list,
                                                      SInt32 itemNumber)
{
    if (itemNumber == 0)
        return -1;
    if (!list.item(itemNumber))
        return -2;
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    const Rect area = inset(frame, w / 40, h / 36);
    int size = (area.bottom - area.top) / 12;
    SInt32 budget = kMaxLayoutPasses;
    while (budget > 0 && size > 1) {
        if (layoutCodeAndLabels(nullptr, area, list, itemNumber, size, budget) <= area.bottom)
            break;
        const bool wasSmall = size < 7;
        --size;
        --budget;
        if (wasSmall)
            break;
    }
    SInt32 drawing = kMaxLayoutPasses;
    layoutCodeAndLabels(&image, area, list, itemNumber, size, drawing);
    return 0;
}

void drawTextTitleInContext(StillFrame& image, const Rect& frame, double fontSize, const std::string& text)
{
    const double w = frame.right - frame.left, h = frame.bottom - frame.top;
    const double boxWidth = 0.7 * w;
    double boxHeight = 3000;
    double size = fontSize;
    if (size > 8 && 0.7 * h < 3000) {
        int measured = 0;
        do {
            boxHeight = platform::media::ShippedFontTextHeight(text, styleOf(size, true), boxWidth);
            --size;
        } while (boxHeight > 0.7 * h && size > 8 && ++measured < kMaxTitleMeasurements);
    }
    const double top = frame.top + (h - boxHeight) / 2, left = frame.left + (w - boxWidth) / 2;
    const Rect box = rectOf(top, left, top + boxHeight, left + boxWidth);
    KQDrawShadow(image, text, box, nullptr, size, true);
    image.drawText(text, box, styleOf(size, true), kWhite);
}

void KQDrawShadow(StillFrame& image, const std::string& text, const Rect& box, const char*, double fontSize, bool centred)
{
    for (int dx = -6; dx <= 6; dx += 2)
        for (int dy = -6; dy <= 6; dy += 2)
            image.drawText(text, rectOf(box.top + dy, box.left + dx, box.bottom + dy, box.right + dx),
                           styleOf(fontSize, centred), FrameColour{0, 0, 0, 13});
}

SInt32 TEXT__draw_black_background(StillFrame& image, const std::string& text, const Rect& box, double fontSize)
{
    if (text.empty())
        return 0;
    for (int dx = -5; dx <= 5; ++dx)
        for (int dy = -5; dy <= 5; ++dy)
            image.drawText(text, rectOf(box.top + dy, box.left + dx, box.bottom + dy, box.right + dx), styleOf(fontSize),
                           kBlack);
    return 0;
}
