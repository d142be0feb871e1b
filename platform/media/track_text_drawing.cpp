// The samples of a movie's text tracks at a time, and their drawing.
#include "platform/media/track_text_drawing.h"

#include "platform/appkit/text/pinned_font.h"
#include "platform/media/movie_model.h"
#include "platform/media/movie_timecode.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QRgba64>

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

// Face bits of a text descriptor.
constexpr SInt16 kBoldFace = 1;
constexpr SInt16 kItalicFace = 2;
constexpr SInt16 kUnderlineFace = 4;
// Justifications of a text descriptor (0: flush default, left here).
constexpr SInt16 kCentred = 1;
constexpr SInt16 kFlushRight = -1;

QRectF trackRect(const TrackRecord& track)
{
    Fixed width = 0;
    Fixed height = 0;
    GetTrackDimensions(const_cast<Track>(&track), &width, &height);
    const auto& matrix = track.matrix.matrix;
    return QRectF(Fix2X(matrix[2][0]), Fix2X(matrix[2][1]), Fix2X(width) * Fix2X(matrix[0][0]),
                  Fix2X(height) * Fix2X(matrix[1][1]));
}

// Unicode samples as UTF-16, byte samples one character per byte; an undecodable sample is empty.
std::shared_ptr<const DisplayedText> decode(const TextSample& sample)
{
    auto shown = std::make_shared<DisplayedText>();
    shown->description = sample.description;
    if (sample.description.encoding == kTextEncodingUnicode) {
        if (const std::optional<std::u16string> text = decodeTextSample(sample.data.data(), sample.data.size()))
            shown->text = QString::fromUtf16(text->data(), static_cast<qsizetype>(text->size()));
    } else {
        const std::string_view bytes = textSampleBytes(sample.data.data(), sample.data.size());
        shown->text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    return shown;
}

QColor colourOf(const RGBColor& colour)
{
    return QColor(QRgba64::fromRgba64(colour.red, colour.green, colour.blue, 0xFFFF));
}

QFont fontOf(const TextDescription& description, double scale)
{
    QFont font = pinnedFont(static_cast<int>(std::lround(description.fontSize * scale)), description.face & kBoldFace);
    font.setItalic(description.face & kItalicFace);
    font.setUnderline(description.face & kUnderlineFace);
    return font;
}

// The text box in widget coordinates, inside the track's rectangle; the whole rectangle for an
// empty box.
QRectF textBoxIn(const QRectF& target, const Rect& box, QSizeF scale)
{
    if (box.right <= box.left || box.bottom <= box.top)
        return target;
    const QRectF placed(target.left() + box.left * scale.width(), target.top() + box.top * scale.height(),
                        (box.right - box.left) * scale.width(), (box.bottom - box.top) * scale.height());
    return placed.intersected(target);
}

double lineLeft(const QRectF& box, double width, SInt16 justification)
{
    if (justification == kCentred)
        return box.left() + (box.width() - width) / 2;
    if (justification == kFlushRight)
        return box.right() - width;
    return box.left();
}

// A text track that another track names as its chapter list is navigation data, never drawn.
bool isChapterList(Movie movie, const TrackRecord* text)
{
    for (const auto& track : movie->tracks) {
        const auto chapters = track->references.find(kChapterTrackReference);
        if (chapters != track->references.end() &&
            std::find(chapters->second.begin(), chapters->second.end(), text) != chapters->second.end())
            return true;
    }
    return false;
}

// A shown timecode track's timecode at the time, white on black, centred in its rectangle.
std::shared_ptr<const DisplayedText> timecodeText(Movie movie, SInt64 time)
{
    MovieTimecode code;
    if (time > INT32_MAX || GetMovieTimecodeAt(movie, static_cast<TimeValue>(time), &code) != noErr)
        return nullptr;
    auto shown = std::make_shared<DisplayedText>();
    shown->text = QString::fromStdString(MovieTimecodeText(code));
    shown->description.fontSize = 24;
    shown->description.justification = kCentred;
    shown->description.textColor = {0xFFFF, 0xFFFF, 0xFFFF};
    shown->description.backColor = {0, 0, 0};
    return shown;
}

}  // namespace

std::vector<TrackText> TrackTextCache::tracksAt(Movie movie, SInt64 time)
{
    std::vector<TrackText> tracks;
    std::map<const TrackRecord*, Entry> kept;
    if (!movie) {
        entries_.clear();
        return tracks;
    }
    for (const auto& track : movie->tracks) {
        if (track->mediaType == TimeCodeMediaType && track->enabled && track->showsTimecode) {
            TrackText shown{timecodeText(movie, time), track->layer, trackRect(*track)};
            if (!shown.rect.isEmpty())
                tracks.push_back(std::move(shown));
            continue;
        }
        if (track->mediaType != TextMediaType || !track->enabled || isChapterList(movie, track.get()))
            continue;
        TrackText shown{nullptr, track->layer, trackRect(*track)};
        if (shown.rect.isEmpty())
            continue;
        const TextSamplePosition position = textSampleAt(*track, time);
        if (position.media) {
            Entry& entry = kept[track.get()];
            if (auto old = entries_.find(track.get()); old != entries_.end())
                entry = std::move(old->second);
            if (entry.media != position.media || entry.index != position.index || !entry.sample)
                entry = {position.media, position.index, decode(position.media->samples[position.index])};
            if (!(entry.sample->description.displayFlags & dfDontDisplay))
                shown.sample = entry.sample;
        }
        tracks.push_back(std::move(shown));
    }
    entries_ = std::move(kept);
    return tracks;
}

void drawTrackText(QPainter& painter, const DisplayedText& text, const QRectF& target, QSizeF scale)
{
    const TextDescription& description = text.description;
    const QRectF box = textBoxIn(target, description.textBox, scale);
    if (box.isEmpty())
        return;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.fillRect(box, colourOf(description.backColor));
    const QFont font = fontOf(description, scale.height());
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    const bool highlighted = description.hasHiliteColor && description.hiliteStart < description.hiliteEnd;
    qsizetype lineStart = 0;
    double top = box.top();
    while (lineStart <= text.text.size() && top < box.bottom()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < text.text.size() && text.text[lineEnd] != u'\r' && text.text[lineEnd] != u'\n')
            ++lineEnd;
        const QString line = text.text.mid(lineStart, lineEnd - lineStart);
        const double left = lineLeft(box, metrics.horizontalAdvance(line), description.justification);
        if (highlighted) {
            const qsizetype from = std::clamp<qsizetype>(description.hiliteStart - lineStart, 0, line.size());
            const qsizetype to = std::clamp<qsizetype>(description.hiliteEnd - lineStart, 0, line.size());
            if (from < to) {
                const double x = left + metrics.horizontalAdvance(line.left(from));
                painter.fillRect(QRectF(x, top, metrics.horizontalAdvance(line.mid(from, to - from)), metrics.height()),
                                 colourOf(description.hiliteColor));
            }
        }
        painter.setPen(colourOf(description.textColor));
        painter.drawText(QPointF(left, top + metrics.ascent()), line);
        top += metrics.lineSpacing();
        lineStart = lineEnd + 1;
    }
    painter.restore();
}

}  // namespace platform::media
