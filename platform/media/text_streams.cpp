// Text tracks written as timed text streams and chapters.
#include "platform/media/text_streams.h"
#include "platform/media/ffmpeg_library.h"

#include <QtCore/QString>

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

constexpr OSType kChapterReference = 0x63686170;   // 'chap'

// The sample's text in UTF-8: UTF-16 for Unicode samples, Latin-1 bytes otherwise.
std::string textOf(const TextSample& sample)
{
    const UInt8* data = sample.data.data();
    if (sample.description.encoding == kTextEncodingUnicode) {
        std::optional<std::u16string> text = decodeTextSample(data, sample.data.size());
        return text ? QString::fromStdU16String(*text).toStdString() : std::string();
    }
    std::string_view bytes = textSampleBytes(data, sample.data.size());
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

void put16(std::vector<UInt8>& out, int value)
{
    out.push_back(static_cast<UInt8>(value >> 8));
    out.push_back(static_cast<UInt8>(value));
}

void putColor(std::vector<UInt8>& out, const RGBColor& color)
{
    out.insert(out.end(), {static_cast<UInt8>(color.red >> 8), static_cast<UInt8>(color.green >> 8),
                           static_cast<UInt8>(color.blue >> 8), 0xFF});
}

// The timed text sample description after its entry header: display flags, justification, colours,
// text box, default style and a font table of one font.
std::vector<UInt8> sampleDescription(const TextDescription& description)
{
    std::vector<UInt8> out;
    put16(out, description.displayFlags >> 16);
    put16(out, description.displayFlags);
    out.push_back(static_cast<UInt8>(description.justification));
    out.push_back(0xFF);   // bottom
    putColor(out, description.backColor);
    for (SInt16 edge : {description.textBox.top, description.textBox.left, description.textBox.bottom, description.textBox.right})
        put16(out, edge);
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    out.push_back(static_cast<UInt8>(description.face & 0x07));
    out.push_back(static_cast<UInt8>(std::clamp<int>(description.fontSize, 1, 255)));
    putColor(out, description.textColor);
    const std::string font = "Sans";
    put16(out, 0);
    put16(out, static_cast<int>(13 + font.size()));   // size of the font table box
    out.insert(out.end(), {'f', 't', 'a', 'b'});
    put16(out, 1);
    put16(out, 1);
    out.push_back(static_cast<UInt8>(font.size()));
    out.insert(out.end(), font.begin(), font.end());
    return out;
}

}  // namespace

std::vector<TimedText> timedTextsOf(const TrackRecord& track, TimeScale movieScale)
{
    std::vector<TimedText> texts;
    SInt64 editStart = 0;
    for (const Edit& edit : track.edits) {
        if (edit.text && edit.duration > 0 && edit.rate > 0 && edit.text->scale > 0) {
            const TextMedia& media = *edit.text;
            double unitsPerMedia = static_cast<double>(movieScale) / media.scale / edit.rate;
            auto toMovie = [&](SInt64 mediaTime) {
                return editStart + std::llround(static_cast<double>(mediaTime - edit.mediaStart) * unitsPerMedia);
            };
            SInt64 editEnd = editStart + edit.duration;
            for (const TextSample& sample : media.samples) {
                SInt64 start = std::max<SInt64>(toMovie(sample.start), editStart);
                SInt64 end = std::min<SInt64>(toMovie(SInt64(sample.start) + sample.duration), editEnd);
                if (end > start)
                    texts.push_back({start, end - start, textOf(sample), &sample.description});
            }
        }
        editStart += edit.duration;
    }
    return texts;
}

const TrackRecord* chapterTrackOf(const MovieRecord& movie)
{
    for (const auto& track : movie.tracks) {
        if (track->mediaType != VideoMediaType)
            continue;
        auto found = track->references.find(kChapterReference);
        if (found == track->references.end())
            continue;
        for (const TrackRecord* chapters : found->second) {
            if (chapters && chapters->mediaType == TextMediaType)
                return chapters;
        }
    }
    return nullptr;
}

bool addChapters(AVFormatContext* output, const std::vector<TimedText>& texts, TimeScale movieScale)
{
    for (const TimedText& text : texts) {
        auto* grown = static_cast<AVChapter**>(ffmpeg().av_realloc_array(output->chapters, output->nb_chapters + 1, sizeof(AVChapter*)));
        if (!grown)
            return false;
        output->chapters = grown;
        auto* chapter = static_cast<AVChapter*>(ffmpeg().av_mallocz(sizeof(AVChapter)));
        if (!chapter)
            return false;
        chapter->id = output->nb_chapters;
        chapter->time_base = AVRational{1, movieScale};
        chapter->start = text.start;
        chapter->end = text.start + text.duration;
        output->chapters[output->nb_chapters++] = chapter;
        if (ffmpeg().av_dict_set(&chapter->metadata, "title", text.text.c_str(), 0) < 0)
            return false;
    }
    return true;
}

TimedTextPackets::TimedTextPackets(std::vector<TimedText> texts, TimeScale movieScale, AVStream* stream)
    : texts_(std::move(texts)), movieScale_(movieScale), stream_(stream), packet_(ffmpeg().av_packet_alloc())
{
    AVCodecParameters* parameters = stream->codecpar;
    parameters->codec_type = AVMEDIA_TYPE_SUBTITLE;
    parameters->codec_id = AV_CODEC_ID_MOV_TEXT;
    stream->time_base = AVRational{1, movieScale};
    std::vector<UInt8> header = sampleDescription(texts_.empty() || !texts_[0].description ? TextDescription{}
                                                                                             : *texts_[0].description);
    parameters->extradata = static_cast<uint8_t*>(ffmpeg().av_mallocz(header.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!parameters->extradata) {
        packet_.reset();
        return;
    }
    std::copy(header.begin(), header.end(), parameters->extradata);
    parameters->extradata_size = static_cast<int>(header.size());
}

AVPacket* TimedTextPackets::next(OSErr* error)
{
    if (pending_)
        return packet_.get();
    if (index_ >= texts_.size())
        return nullptr;
    const TimedText& text = texts_[index_++];
    std::size_t length = std::min<std::size_t>(text.text.size(), 0xFFFF);
    if (ffmpeg().av_new_packet(packet_.get(), static_cast<int>(length + 2)) < 0) {
        *error = memFullErr;
        return nullptr;
    }
    packet_->data[0] = static_cast<UInt8>(length >> 8);
    packet_->data[1] = static_cast<UInt8>(length);
    std::copy_n(text.text.data(), length, packet_->data + 2);
    packet_->pts = packet_->dts = ffmpeg().av_rescale_q(text.start, AVRational{1, movieScale_}, stream_->time_base);
    packet_->duration = ffmpeg().av_rescale_q(text.duration, AVRational{1, movieScale_}, stream_->time_base);
    packet_->flags |= AV_PKT_FLAG_KEY;
    packet_->stream_index = stream_->index;
    pending_ = true;
    return packet_.get();
}

}  // namespace platform::media
