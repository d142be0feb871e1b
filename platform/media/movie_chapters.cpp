#include "platform/media/movie_chapters.h"

#include "platform/media/movie_model.h"
#include "platform/media/text_media.h"
#include "platform/media/text_streams.h"

#include <QString>

#include <algorithm>

std::vector<MovieChapter> GetMovieChapters(Movie movie)
{
    std::vector<MovieChapter> chapters;
    const TrackRecord* track = movie ? platform::media::chapterTrackOf(*movie) : nullptr;
    if (!track)
        return chapters;
    for (platform::media::TimedText& text : platform::media::timedTextsOf(*track, movie->timeScale))
        chapters.push_back({platform::media::clampToTimeValue(text.start),
                            platform::media::clampToTimeValue(text.duration), std::move(text.text)});
    return chapters;
}

OSErr AddMovieChapterTrack(Movie movie, const std::vector<MovieChapter>& chapters)
{
    if (!movie)
        return invalidMovie;
    if (chapters.empty())
        return noErr;
    Track track = NewMovieTrack(movie, 0, 0, 0);
    OSErr result = NewTrackTextMedia(track, movie->timeScale);
    TextDescription description;
    description.encoding = kTextEncodingUnicode;
    for (std::size_t i = 0; i < chapters.size() && result == noErr; ++i) {
        const TimeValue end =
            i + 1 < chapters.size() ? std::min(chapters[i].start + chapters[i].duration, chapters[i + 1].start)
                                    : chapters[i].start + chapters[i].duration;
        if (end <= chapters[i].start)
            continue;
        std::u16string title = QString::fromStdString(chapters[i].title).toStdU16String();
        if (title.size() * 2 + 2 > kMaxTextSampleTextBytes)
            title.resize(kMaxTextSampleTextBytes / 2 - 1);
        TimeValue sampleTime = 0;
        result = AddTextMediaSample(track, *platform::media::unicodeTextSample(title), description,
                                    end - chapters[i].start, &sampleTime);
        if (result == noErr)
            result = InsertTextMediaIntoTrack(track, chapters[i].start, sampleTime, end - chapters[i].start, fixed1);
    }
    for (const auto& video : movie->tracks)
        if (result == noErr && video->mediaType == VideoMediaType)
            result = AddTrackReference(video.get(), track, kChapterTrackReference, nullptr);
    return result;
}
