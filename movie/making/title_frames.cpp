// Title frames and the mini static text movie.
#include "movie/making/title_frames.h"

#include "movie/making/track_geometry.h"
#include "movie/user_data_text.h"
#include "platform/appkit/pinned_font.h"
#include "platform/media/reference_movie.h"
#include "platform/media/still_movie.h"
#include "ui/messages.h"
#include "ui/translation.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMiniMovieName = "TL static TEXT ";
constexpr SInt32 kSamplesPerFrame = 8;
constexpr SInt32 kMaxInsertions = 1000;
constexpr SInt32 kMaxLayoutPasses = 600;
constexpr SInt32 kMaxTitleMeasurements = 1000;
constexpr double kSameTime = 1e-9;
constexpr int kDeepBox = 32000;
const QColor kQuickDrawBlue(0, 0, 255);
const QColor kFrameGrey(117, 117, 117);   // grey level 30000

QRect qrect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

bool usableFolder(const fs::path& folder)
{
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return false;
    const fs::path probe = folder / ".quillmatch write test";
    bool usable = false;
    {
        std::ofstream out(probe);
        usable = static_cast<bool>(out << "test");
    }
    std::ifstream in(probe);
    std::string read;
    usable = usable && (in >> read) && read == "test";
    return fs::remove(probe, error) && usable;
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

QSize frameSize(Movie working)
{
    SInt32 width = 0, height = 0;
    Get_Source_Width_Height_nth_VIDEO_track(working, 1, &width, &height);
    SInt32 across = 0, down = 0;
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(working, &across, &down);
    if (across >= 1 && down >= 1) {
        width *= across;
        height *= down;
    }
    return QSize(width / 2 * 2, height / 2 * 2);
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

QFont fontOfSize(double size, bool bold = false)
{
    return pinnedFont(static_cast<int>(std::max(1.0, size)), bold);
}

QRectF textBounds(const QString& text, const QFont& font, double left, double top, double width)
{
    return QFontMetricsF(font).boundingRect(QRectF(left, top, width, kDeepBox), Qt::TextWordWrap, text);
}

QImage pictureOfItemMovie(const TitleFrameItem& item, QSize size)
{
    Movie movie = nullptr;
    if (NewMovieFromPath(item.moviePath, &movie) != noErr)
        return {};
    Dispose_all_tracks_of_Type(movie, TextMediaType);
    const auto at = static_cast<TimeValue>(std::max(0.0, item.startSecs) * GetMovieTimeScale(movie));
    QImage picture = platform::media::MoviePictureAtTime(movie, std::min(at, GetMovieDuration(movie)), size);
    DisposeMovie(movie);
    return picture;
}

// One layout pass of code lines and labels from the item on, drawn when painter is given; the bottom
// of the last text.
double layoutCodeAndLabels(QPainter* painter, const QRect& area, TitleFrameList& list, SInt32 first, int size,
                           SInt32& budget)
{
    const QFont font = fontOfSize(size);
    double position = area.top();
    const TitleFrameItem* firstItem = list.item(first);
    for (SInt32 number = first; list.item(number) && budget > 0; ++number, --budget) {
        const TitleFrameItem& item = *list.item(number);
        if (number != first) {
            const bool sameTimes = std::abs(item.startSecs - firstItem->startSecs) < kSameTime
                && std::abs(item.endSecs - firstItem->endSecs) < kSameTime;
            if (!sameTimes || !(list.makeMovieOption <= 0 || list.makeMovieOption == 10))
                break;
        }
        const QString code = QString::fromStdString(item.rowName + " #" + std::to_string(item.instanceNumber) + ":");
        const QRectF codeBox = textBounds(code, font, area.left(), position + size, area.width());
        if (painter) {
            TEXT__draw_black_background(*painter, code.toStdString(),
                                        Rect{SInt16(codeBox.top()), SInt16(area.left()), SInt16(codeBox.top() + kDeepBox),
                                             SInt16(area.right() + 1)}, size);
            painter->setFont(font);
            painter->setPen(Qt::white);
            painter->drawText(QRectF(area.left(), codeBox.top(), area.width(), kDeepBox), Qt::TextWordWrap, code);
        }
        position = codeBox.bottom();
        std::string joined;
        for (const std::string& label : item.labels)
            joined += (joined.empty() ? "" : ", ") + label;
        if (QString::fromStdString(joined).size() >= 2) {
            const QString labels = QString::fromStdString(joined);
            const double left = area.left() + size;
            const QRectF box = textBounds(labels, font, left, position, area.right() + 1 - left);
            if (painter) {
                TEXT__draw_black_background(*painter, joined,
                                            Rect{SInt16(position), SInt16(left), SInt16(position + kDeepBox), SInt16(area.right() + 1)},
                                            size);
                painter->setPen(Qt::yellow);
                painter->drawText(QRectF(left, position, area.right() + 1 - left, kDeepBox), Qt::TextWordWrap, labels);
            }
            position = box.bottom();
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

SInt32 PREP_ITEM__Find_or_CREATE_folder__for_MOVIE_MINI_PARTS__and_test_for_read_write_access__y7(std::string* folder)
{
    if (!folder)
        return -1;
    if (usableFolder(*folder))
        return 0;
    for (auto location : {QStandardPaths::AppDataLocation, QStandardPaths::DocumentsLocation}) {
        const QString base = QStandardPaths::writableLocation(location);
        if (base.isEmpty())
            continue;
        fs::path candidate = base.toStdString();
        if (location == QStandardPaths::DocumentsLocation)
            candidate /= "Quillmatch";
        std::error_code error;
        fs::create_directories(candidate, error);
        if (usableFolder(candidate)) {
            *folder = candidate.string();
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
    const QSize size = frameSize(workingMovie);
    Track workingVideo = Get_Nth_Track_of_Type(workingMovie, 0, 1);
    if (size.isEmpty() || !workingVideo) {
        if (size.isEmpty())
            MSG_trans(PSTR("Could not get source image."));
        DisposeMovie(mini);
        return -1;
    }
    Track miniVideo = Get_Nth_Track_of_Type(mini, 0, 1);
    const TimeScale miniScale = GetTrackMediaTimeScale(miniVideo);
    const TimeScale mediaScale = std::max<TimeScale>(1, miniScale ? miniScale : GetTrackMediaTimeScale(workingVideo));

    QImage frame(size, QImage::Format_RGB32);
    frame.fill(kQuickDrawBlue);
    QPainter painter(&frame);
    const Rect bounds{0, 0, SInt16(size.height()), SInt16(size.width())};
    if (!item->picture.isNull()) {
        painter.drawImage(frame.rect(), item->picture);
        if (titleMode) {
            painter.fillRect(frame.rect(), QColor(0, 0, 0, 178));
            painter.drawImage(frame.rect().adjusted(size.width() / 10, size.height() / 10, -size.width() / 10,
                                                    -size.height() / 10),
                              item->picture);
            painter.fillRect(frame.rect(), QColor(0, 0, 0, 26));
            PREP_ITEM__Draw_Movie_Title_TEXT_ONLY_on_image__809(painter, bounds, item);
        }
    } else {
        const auto at = static_cast<TimeValue>(item->startSecs * GetMovieTimeScale(workingMovie));
        painter.drawImage(frame.rect(), platform::media::MoviePictureAtTime(workingMovie, at, size));
        if (titleMode)
            PREP_ITEM__Draw_Movie_TITLE_on_image__y706(painter, bounds, list, itemNumber, itemCount);
        else
            PREP_ITEM__Draw_Code_and_Labels_on_image__y706(painter, bounds, list, itemNumber);
    }
    painter.end();

    const auto sampleDuration = std::max<SInt32>(1, static_cast<SInt32>(mediaScale * (1.0 / framesPerSecond(workingVideo))));
    const std::string framePath = miniPath + " " + std::to_string(start) + ".mov";
    Movie frameMovie = nullptr;
    if (!platform::media::WriteStillMovie(framePath, {{frame, kSamplesPerFrame, sampleDuration}}, mediaScale)
        || NewMovieFromPath(framePath, &frameMovie) != noErr) {
        DisposeMovie(mini);
        return -1;
    }
    InsertMovieSegment(frameMovie, mini, 0, GetMovieDuration(frameMovie), static_cast<TimeValue>(start));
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
        InsertMovieSegment(mini, madeMovie, static_cast<TimeValue>(pieceStart), static_cast<TimeValue>(pieceLength),
                           GetMovieDuration(madeMovie));
    DisposeMovie(mini);
    return 0;
}

double PREP_ITEM__Frame_Seconds_for_Organizer_Export(const TitleFrameList& list, const TitleFrameItem* item)
{
    return item && item->customPictureSeconds != 0 ? item->customPictureSeconds : list.frameSeconds;
}

SInt32 PREP_ITEM__Draw_Movie_TITLE_on_image__y706(QPainter& painter, const Rect& frame, TitleFrameList& list,
                                                  SInt32 first, SInt32 last)
{
    const QRect area = qrect(frame);
    const double w = area.width(), h = area.height();
    painter.fillRect(area, QColor(0, 0, 0, list.maxPictures <= 0 ? 255 : 178));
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
    if (n >= 1) {
        const double mx = 0.1 * w, my = 0.1 * h, pw = 1.2 * w / n, ph = 1.2 * h / n;
        const double sx = n > 1 ? (0.8 * w - pw) / (n - 1) : 0, sy = n > 1 ? (0.8 * h - ph) / (n - 1) : 0;
        for (SInt32 number = runEnd; number >= first + 1; --number) {
            const TitleFrameItem* item = list.item(number);
            std::error_code error;
            if (!item || item->addTitle || !fs::exists(item->moviePath, error))
                continue;
            const int k = number - (first + 1);
            QRect place;
            if (n == 1) {
                place = area.adjusted(int(mx), int(my), -int(mx), -int(my));
            } else {
                const int left = int(k * sx + mx), top = int(k * sy + my);
                place = QRect(QPoint(left, top), QPoint(int(left + pw) - 1, int(top + ph) - 1));
            }
            painter.drawImage(place, pictureOfItemMovie(*item, place.size()));
            painter.setPen(kFrameGrey);
            painter.drawRect(place.adjusted(0, 0, -1, -1));
        }
    }
    return PREP_ITEM__Draw_Movie_Title_TEXT_ONLY_on_image__809(painter, frame, list.item(first));
}

SInt32 PREP_ITEM__Draw_Movie_Title_TEXT_ONLY_on_image__809(QPainter& painter, const Rect& frame,
                                                           const TitleFrameItem* item)
{
    if (!item || item->rowName.empty())
        return 0;
    const double w = frame.right - frame.left;
    drawTextTitleInContext(painter, frame, static_cast<int>(std::trunc(0.75 * w)) / 10, item->rowName);
    return 0;
}

SInt32 PREP_ITEM__Draw_Code_and_Labels_on_image__y706(QPainter& painter, const Rect& frame, TitleFrameList& list,
                                                      SInt32 itemNumber)
{
    if (itemNumber == 0)
        return -1;
    if (!list.item(itemNumber))
        return -2;
    const QRect whole = qrect(frame);
    const QRect area = whole.adjusted(whole.width() / 40, whole.height() / 36, -whole.width() / 40, -whole.height() / 36);
    int size = area.height() / 12;
    SInt32 budget = kMaxLayoutPasses;
    while (budget > 0) {
        if (layoutCodeAndLabels(nullptr, area, list, itemNumber, size, budget) <= area.bottom() + 1)
            break;
        const bool wasSmall = size < 7;
        --size;
        if (wasSmall)
            break;
        --budget;
    }
    SInt32 drawingBudget = kMaxLayoutPasses;
    layoutCodeAndLabels(&painter, area, list, itemNumber, std::max(size, 1), drawingBudget);
    return 0;
}

void drawTextTitleInContext(QPainter& painter, const Rect& frame, double fontSize, const std::string& text)
{
    const double w = frame.right - frame.left, h = frame.bottom - frame.top;
    const double boxWidth = 0.7 * w;
    const QString title = QString::fromStdString(text);
    double boxHeight = 3000;
    double size = fontSize;
    if (size > 8 && 0.7 * h < 3000) {
        int measured = 0;
        do {
            boxHeight = textBounds(title, fontOfSize(size), 0, 0, boxWidth).height();
            --size;
        } while (boxHeight > 0.7 * h && size > 8 && ++measured < kMaxTitleMeasurements);
    }
    const Rect box{SInt16(frame.top + (h - boxHeight) / 2), SInt16(frame.left + (w - boxWidth) / 2),
                   SInt16(frame.top + (h - boxHeight) / 2 + boxHeight), SInt16(frame.left + (w - boxWidth) / 2 + boxWidth)};
    KQDrawShadow(painter, text, box, nullptr, size, true);
    painter.setFont(fontOfSize(size));
    painter.setPen(Qt::white);
    painter.drawText(qrect(box), Qt::AlignHCenter | Qt::TextWordWrap, title);
}

void KQDrawShadow(QPainter& painter, const std::string& text, const Rect& box, const char*, double fontSize, bool centred)
{
    painter.save();
    painter.setFont(fontOfSize(fontSize));
    painter.setPen(QColor(0, 0, 0, 13));
    const int flags = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::TextWordWrap;
    for (int dx = -6; dx <= 6; dx += 2)
        for (int dy = -6; dy <= 6; dy += 2)
            painter.drawText(qrect(box).translated(dx, dy), flags, QString::fromStdString(text));
    painter.restore();
}

SInt32 TEXT__draw_black_background(QPainter& painter, const std::string& text, const Rect& box, double fontSize)
{
    if (text.empty())
        return 0;
    painter.save();
    painter.setFont(fontOfSize(fontSize));
    painter.setPen(Qt::black);
    for (int dx = -5; dx <= 5; ++dx)
        for (int dy = -5; dy <= 5; ++dy)
            painter.drawText(qrect(box).translated(dx, dy), Qt::TextWordWrap, QString::fromStdString(text));
    painter.restore();
    return 0;
}
