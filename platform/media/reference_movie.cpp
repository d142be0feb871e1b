// The description of a movie written into reference movie files, as JSON.
#include "platform/media/reference_movie.h"

#include "platform/appkit/services/file_data.h"
#include "platform/media/movie_model.h"
#include "platform/saving/replacement_file.h"
#include "platform/toolbox/files.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

namespace platform::media {

namespace {

namespace fs = std::filesystem;

const QString kFormatName = QStringLiteral("Quillmatch reference movie");
// Version 2 added the play settings of the movie and its tracks and the rate of an edit; version 3
// text media, the edits that play them and track references. Each is optional, so that earlier
// files read with their defaults. Timecode media came later within version 3: a reader without it
// takes its edits for empty time and still opens the movie.
constexpr int kFormatVersion = 3;
constexpr double kMaxRate = 1e6;
constexpr SInt64 kMaxTime = SInt64(1) << 60;

QString text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The value as a whole number within [low, high]; nothing otherwise.
std::optional<SInt64> whole(const QJsonValue& value, SInt64 low, SInt64 high)
{
    qint64 number = value.toInteger(LLONG_MIN);
    if (!value.isDouble() || number == LLONG_MIN || number < low || number > high)
        return std::nullopt;
    return number;
}

// Writing.

QJsonArray userDataJson(const UserDataRecord& userData)
{
    QJsonArray entries;
    for (const UserDataEntry& entry : userData.entries) {
        QJsonArray items;
        for (const UserDataItem& item : entry.items) {
            QJsonArray texts;
            for (const auto& [region, bytes] : item.texts) {
                QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
                texts.append(QJsonObject{{"region", region}, {"bytes", QString::fromLatin1(data.toBase64())}});
            }
            items.append(texts);
        }
        entries.append(QJsonObject{{"type", static_cast<qint64>(entry.type)}, {"items", items}});
    }
    return entries;
}

// The text media of a movie, each once, numbered in order of first use.
using TextMediaNumbers = std::map<const TextMedia*, int>;

int numberOf(TextMediaNumbers& numbers, const TextMedia* media)
{
    return numbers.emplace(media, static_cast<int>(numbers.size())).first->second;
}

QJsonArray rgbJson(const RGBColor& colour) { return QJsonArray{colour.red, colour.green, colour.blue}; }

QJsonObject descriptionJson(const TextDescription& d)
{
    return QJsonObject{{"font", d.fontNumber},
                       {"size", d.fontSize},
                       {"face", d.face},
                       {"justification", d.justification},
                       {"textColor", rgbJson(d.textColor)},
                       {"backColor", rgbJson(d.backColor)},
                       {"textBox", QJsonArray{d.textBox.top, d.textBox.left, d.textBox.bottom, d.textBox.right}},
                       {"displayFlags", d.displayFlags},
                       {"scrollDelay", d.scrollDelay},
                       {"hilite", QJsonArray{d.hiliteStart, d.hiliteEnd}},
                       {"hiliteColor", d.hasHiliteColor ? QJsonValue(rgbJson(d.hiliteColor)) : QJsonValue()},
                       {"encoding", static_cast<qint64>(d.encoding)},
                       {"language", d.language}};
}

QJsonObject textMediaJson(const TextMedia& media)
{
    QJsonArray samples;
    for (const TextSample& sample : media.samples) {
        QByteArray data(reinterpret_cast<const char*>(sample.data.data()), static_cast<qsizetype>(sample.data.size()));
        samples.append(QJsonObject{{"bytes", QString::fromLatin1(data.toBase64())},
                                   {"duration", sample.duration},
                                   {"description", descriptionJson(sample.description)}});
    }
    return QJsonObject{{"timeScale", media.scale}, {"samples", samples}};
}

QJsonObject editJson(const Edit& edit, const fs::path& folder, TextMediaNumbers& media)
{
    QJsonObject json{{"duration", static_cast<qint64>(edit.duration)}};
    if (edit.text) {
        json["textMedia"] = numberOf(media, edit.text.get());
        json["mediaStart"] = static_cast<qint64>(edit.mediaStart);
        json["rate"] = edit.rate;
        return json;
    }
    if (edit.timecode) {
        const TimecodeMedia& media = *edit.timecode;
        json["timecode"] = QJsonObject{{"start", text(media.start)},
                                       {"frameRate", QJsonArray{media.frameRateNum, media.frameRateDen}},
                                       {"timeScale", media.scale},
                                       {"sourceName", text(media.sourceName)}};
        json["mediaStart"] = static_cast<qint64>(edit.mediaStart);
        json["rate"] = edit.rate;
        return json;
    }
    if (edit.source.empty())
        return json;
    json["source"] = text(fs::path(edit.source).lexically_relative(folder).string());
    json["absoluteSource"] = text(edit.source);
    json["stream"] = edit.stream;
    json["timeBase"] = QJsonArray{edit.timeBase.num, edit.timeBase.den};
    json["mediaStart"] = static_cast<qint64>(edit.mediaStart);
    json["rate"] = edit.rate;
    return json;
}

QJsonArray referencesJson(const MovieRecord& movie, const TrackRecord& track)
{
    QJsonArray references;
    for (const auto& [type, tracks] : track.references) {
        QJsonArray indexes;
        for (const TrackRecord* referenced : tracks)
            for (std::size_t i = 0; i < movie.tracks.size(); ++i)
                if (movie.tracks[i].get() == referenced)
                    indexes.append(static_cast<qint64>(i));
        references.append(QJsonObject{{"type", static_cast<qint64>(type)}, {"tracks", indexes}});
    }
    return references;
}

QJsonObject trackJson(const MovieRecord& movie, const TrackRecord& track, const fs::path& folder,
                      TextMediaNumbers& media)
{
    QJsonArray edits;
    for (const Edit& edit : track.edits)
        edits.append(editJson(edit, folder, media));
    QJsonArray matrix;
    for (const auto& row : track.matrix.matrix)
        for (Fixed value : row)
            matrix.append(value);
    QJsonObject json{{"mediaType", static_cast<qint64>(track.mediaType)},
                       {"sourceWidth", track.sourceWidth},
                       {"sourceHeight", track.sourceHeight},
                       {"layer", track.layer},
                       {"enabled", track.enabled},
                       {"volume", track.volume},
                       {"width", track.width},
                       {"height", track.height},
                       {"matrix", matrix},
                       {"userData", userDataJson(track.userData)},
                       {"edits", edits}};
    if (track.textMedia)
        json["textMedia"] = numberOf(media, track.textMedia.get());
    if (!track.references.empty())
        json["references"] = referencesJson(movie, track);
    return json;
}

QByteArray describe(const MovieRecord& movie, const fs::path& folder)
{
    QJsonArray tracks;
    TextMediaNumbers numbers;
    for (const auto& track : movie.tracks)
        tracks.append(trackJson(movie, *track, folder, numbers));
    std::vector<const TextMedia*> ordered(numbers.size());
    for (const auto& [media, number] : numbers)
        ordered[static_cast<std::size_t>(number)] = media;
    QJsonArray textMedia;
    for (const TextMedia* media : ordered)
        textMedia.append(textMediaJson(*media));
    QJsonObject json{{"format", kFormatName},
                     {"version", kFormatVersion},
                     {"timeScale", movie.timeScale},
                     {"box", QJsonArray{movie.box.top, movie.box.left, movie.box.bottom, movie.box.right}},
                     {"preferredRate", movie.play.preferredRate},
                     {"volume", movie.play.volume},
                     {"playHints", static_cast<qint64>(movie.play.playHints)},
                     {"userData", userDataJson(movie.userData)},
                     {"tracks", tracks},
                     {"textMedia", textMedia}};
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

// Reading: every function answers false for anything out of range. An absent optional key keeps
// the field's default.

template <typename Field>
bool optionalWhole(const QJsonValue& value, SInt64 low, SInt64 high, Field& field)
{
    if (value.isUndefined())
        return true;
    std::optional<SInt64> number = whole(value, low, high);
    if (number)
        field = static_cast<Field>(*number);
    return number.has_value();
}

// A finite rate within ±kMaxRate; with positive, above 0.
bool optionalRate(const QJsonValue& value, bool positive, double& field)
{
    if (value.isUndefined())
        return true;
    double rate = value.toDouble(0);
    if (!value.isDouble() || !(std::abs(rate) <= kMaxRate) || (positive && !(rate > 0)))
        return false;
    field = rate;
    return true;
}

bool optionalFlag(const QJsonValue& value, bool& field)
{
    if (value.isUndefined())
        return true;
    field = value.toBool();
    return value.isBool();
}

bool readMatrix(const QJsonValue& json, MatrixRecord& matrix)
{
    if (json.isUndefined())
        return true;
    QJsonArray values = json.toArray();
    if (!json.isArray() || values.size() != 9)
        return false;
    for (int i = 0; i < 9; ++i) {
        std::optional<SInt64> value = whole(values.at(i), INT32_MIN, INT32_MAX);
        if (!value)
            return false;
        matrix.matrix[i / 3][i % 3] = static_cast<Fixed>(*value);
    }
    return true;
}

bool readUserData(const QJsonValue& json, UserDataRecord& userData)
{
    if (!json.isArray())
        return false;
    for (const QJsonValue& entryJson : json.toArray()) {
        std::optional<SInt64> type = whole(entryJson["type"], 0, UINT32_MAX);
        if (!type || !entryJson["items"].isArray())
            return false;
        UserDataEntry entry{static_cast<OSType>(*type), {}};
        for (const QJsonValue& itemJson : entryJson["items"].toArray()) {
            if (!itemJson.isArray())
                return false;
            UserDataItem item;
            for (const QJsonValue& textJson : itemJson.toArray()) {
                std::optional<SInt64> region = whole(textJson["region"], INT16_MIN, INT16_MAX);
                auto decoded = QByteArray::fromBase64Encoding(textJson["bytes"].toString().toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
                if (!region || !textJson["bytes"].isString() || !decoded)
                    return false;
                item.texts[static_cast<SInt16>(*region)].assign(decoded.decoded.begin(), decoded.decoded.end());
            }
            entry.items.push_back(std::move(item));
        }
        userData.entries.push_back(std::move(entry));
    }
    return true;
}

using TextMediaList = std::vector<std::shared_ptr<TextMedia>>;

bool readColour(const QJsonValue& json, RGBColor& colour)
{
    QJsonArray values = json.toArray();
    if (!json.isArray() || values.size() != 3)
        return false;
    UInt16* parts[3] = {&colour.red, &colour.green, &colour.blue};
    for (int i = 0; i < 3; ++i) {
        std::optional<SInt64> value = whole(values.at(i), 0, UINT16_MAX);
        if (!value)
            return false;
        *parts[i] = static_cast<UInt16>(*value);
    }
    return true;
}

bool readTextDescription(const QJsonValue& json, TextDescription& d)
{
    QJsonArray box = json["textBox"].toArray();
    QJsonArray hilite = json["hilite"].toArray();
    if (!json.isObject() || box.size() != 4 || hilite.size() != 2 || !readColour(json["textColor"], d.textColor)
        || !readColour(json["backColor"], d.backColor) || !optionalWhole(json["font"], INT16_MIN, INT16_MAX, d.fontNumber)
        || !optionalWhole(json["size"], INT16_MIN, INT16_MAX, d.fontSize)
        || !optionalWhole(json["face"], INT16_MIN, INT16_MAX, d.face)
        || !optionalWhole(json["justification"], INT16_MIN, INT16_MAX, d.justification)
        || !optionalWhole(json["displayFlags"], INT32_MIN, INT32_MAX, d.displayFlags)
        || !optionalWhole(json["scrollDelay"], INT32_MIN, INT32_MAX, d.scrollDelay)
        || !optionalWhole(json["encoding"], 0, UINT32_MAX, d.encoding)
        || !optionalWhole(json["language"], INT16_MIN, INT16_MAX, d.language)
        || !optionalWhole(hilite.at(0), INT16_MIN, INT16_MAX, d.hiliteStart)
        || !optionalWhole(hilite.at(1), INT16_MIN, INT16_MAX, d.hiliteEnd))
        return false;
    SInt16* sides[4] = {&d.textBox.top, &d.textBox.left, &d.textBox.bottom, &d.textBox.right};
    for (int i = 0; i < 4; ++i)
        if (!optionalWhole(box.at(i), INT16_MIN, INT16_MAX, *sides[i]) || box.at(i).isUndefined())
            return false;
    d.hasHiliteColor = !json["hiliteColor"].isNull() && !json["hiliteColor"].isUndefined();
    return !d.hasHiliteColor || readColour(json["hiliteColor"], d.hiliteColor);
}

bool readTextMedia(const QJsonValue& json, TextMedia& media)
{
    std::optional<SInt64> scale = whole(json["timeScale"], 1, INT32_MAX);
    if (!scale || !json["samples"].isArray())
        return false;
    media.scale = static_cast<TimeScale>(*scale);
    SInt64 start = 0;
    for (const QJsonValue& sampleJson : json["samples"].toArray()) {
        std::optional<SInt64> duration = whole(sampleJson["duration"], 1, INT32_MAX);
        auto decoded = QByteArray::fromBase64Encoding(sampleJson["bytes"].toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        TextSample sample;
        if (!duration || !sampleJson["bytes"].isString() || !decoded
            || decoded.decoded.size() > qsizetype(kMaxTextSampleTextBytes + 2) || start + *duration > INT32_MAX
            || !readTextDescription(sampleJson["description"], sample.description))
            return false;
        sample.data.assign(decoded.decoded.begin(), decoded.decoded.end());
        sample.start = static_cast<TimeValue>(start);
        sample.duration = static_cast<TimeValue>(*duration);
        start += *duration;
        media.samples.push_back(std::move(sample));
    }
    return true;
}

std::shared_ptr<TextMedia> textMediaAt(const QJsonValue& json, const TextMediaList& media)
{
    std::optional<SInt64> index = whole(json, 0, static_cast<SInt64>(media.size()) - 1);
    return index ? media[static_cast<std::size_t>(*index)] : nullptr;
}

bool readTextEdit(const QJsonValue& json, const TextMediaList& media, Edit& edit)
{
    edit.text = textMediaAt(json["textMedia"], media);
    std::optional<SInt64> mediaStart = edit.text ? whole(json["mediaStart"], 0, edit.text->duration()) : std::nullopt;
    if (!mediaStart || !optionalRate(json["rate"], true, edit.rate))
        return false;
    edit.mediaStart = *mediaStart;
    edit.timeBase = {1, edit.text->scale};
    return true;
}

bool readTimecodeEdit(const QJsonValue& json, Edit& edit)
{
    const QJsonValue media = json["timecode"];
    QJsonArray rate = media["frameRate"].toArray();
    std::optional<SInt64> scale = whole(media["timeScale"], 1, INT32_MAX);
    std::optional<SInt64> num = whole(rate.at(0), 1, 255 * 1000);
    std::optional<SInt64> den = whole(rate.at(1), 1, 1001);
    std::optional<SInt64> mediaStart = whole(json["mediaStart"], 0, kMaxTime);
    const QString start = media["start"].toString();
    const QString sourceName = media["sourceName"].toString();
    if (!media.isObject() || !scale || rate.size() != 2 || !num || !den || !mediaStart || start.size() > 31
        || sourceName.size() > 255 || !optionalRate(json["rate"], true, edit.rate))
        return false;
    auto timecode = std::make_shared<TimecodeMedia>();
    timecode->scale = static_cast<TimeScale>(*scale);
    timecode->start = start.toStdString();
    timecode->frameRateNum = static_cast<SInt32>(*num);
    timecode->frameRateDen = static_cast<SInt32>(*den);
    timecode->sourceName = sourceName.toStdString();
    edit.timecode = std::move(timecode);
    edit.timeBase = {1, static_cast<SInt32>(*scale)};
    edit.mediaStart = *mediaStart;
    return true;
}

// The media file of an edit: relative to the folder when it is there, else at its absolute path.
std::string sourcePath(const QJsonValue& relative, const QJsonValue& absolute, const fs::path& folder)
{
    std::error_code error;
    fs::path beside = folder / fs::path(relative.toString().toStdString());
    if (fs::is_regular_file(beside, error))
        return fs::weakly_canonical(beside, error).string();
    return absolute.toString().toStdString();
}

bool readEdit(const QJsonValue& json, const fs::path& folder, const TextMediaList& media, SInt64& trackTotal, Edit& edit)
{
    std::optional<SInt64> duration = whole(json["duration"], 0, kMaxTime);
    if (!duration || (trackTotal += *duration) > kMaxTime)
        return false;
    edit.duration = *duration;
    if (!json["textMedia"].isUndefined())
        return readTextEdit(json, media, edit);
    if (!json["timecode"].isUndefined())
        return readTimecodeEdit(json, edit);
    if (json["source"].isUndefined())
        return true;
    QJsonArray timeBase = json["timeBase"].toArray();
    std::optional<SInt64> stream = whole(json["stream"], 0, INT32_MAX);
    std::optional<SInt64> num = whole(timeBase.at(0), 1, INT32_MAX);
    std::optional<SInt64> den = whole(timeBase.at(1), 1, INT32_MAX);
    std::optional<SInt64> mediaStart = whole(json["mediaStart"], 0, kMaxTime);
    if (!json["source"].isString() || !json["absoluteSource"].isString() || !stream || timeBase.size() != 2 || !num
        || !den || !mediaStart || !optionalRate(json["rate"], true, edit.rate))
        return false;
    edit.source = sourcePath(json["source"], json["absoluteSource"], folder);
    if (edit.source.empty() || edit.source.find('\0') != std::string::npos)
        return false;
    // Media may have gone missing; media that is there must be a movie file the user could open.
    const FileReadFailure failure = regularFileReadFailure(edit.source);
    if (failure != FileReadFailure::none && failure != FileReadFailure::missing)
        return false;
    edit.stream = static_cast<SInt32>(*stream);
    edit.timeBase = {static_cast<SInt32>(*num), static_cast<SInt32>(*den)};
    edit.mediaStart = *mediaStart;
    edit.media = failure == FileReadFailure::none ? MediaFile::open(edit.source) : nullptr;
    if (failure == FileReadFailure::none && !edit.media)
        return false;
    if (edit.media && !edit.media->stream(edit.stream))
        edit.media.reset();
    return true;
}

bool readTrack(const QJsonValue& json, const fs::path& folder, const TextMediaList& media, TrackRecord& track)
{
    std::optional<SInt64> type = whole(json["mediaType"], 0, UINT32_MAX);
    std::optional<SInt64> width = whole(json["sourceWidth"], 0, UINT16_MAX);
    std::optional<SInt64> height = whole(json["sourceHeight"], 0, UINT16_MAX);
    std::optional<SInt64> layer = whole(json["layer"], INT16_MIN, INT16_MAX);
    if (!type || !width || !height || !layer || !json["edits"].isArray() || !readUserData(json["userData"], track.userData)
        || !optionalFlag(json["enabled"], track.enabled) || !optionalWhole(json["volume"], INT16_MIN, INT16_MAX, track.volume)
        || !optionalWhole(json["width"], -1, INT32_MAX, track.width)
        || !optionalWhole(json["height"], -1, INT32_MAX, track.height) || !readMatrix(json["matrix"], track.matrix))
        return false;
    track.mediaType = static_cast<OSType>(*type);
    track.sourceWidth = static_cast<SInt32>(*width);
    track.sourceHeight = static_cast<SInt32>(*height);
    track.layer = static_cast<SInt16>(*layer);
    SInt64 total = 0;
    for (const QJsonValue& editJson : json["edits"].toArray()) {
        Edit edit;
        if (!readEdit(editJson, folder, media, total, edit))
            return false;
        track.edits.push_back(std::move(edit));
    }
    if (!json["textMedia"].isUndefined()) {
        track.textMedia = textMediaAt(json["textMedia"], media);
        if (!track.textMedia)
            return false;
    }
    return true;
}

bool readReferences(const QJsonValue& json, MovieRecord& movie, TrackRecord& track)
{
    if (json.isUndefined())
        return true;
    if (!json.isArray())
        return false;
    for (const QJsonValue& entry : json.toArray()) {
        std::optional<SInt64> type = whole(entry["type"], 0, UINT32_MAX);
        if (!type || !entry["tracks"].isArray())
            return false;
        std::vector<TrackRecord*>& list = track.references[static_cast<OSType>(*type)];
        for (const QJsonValue& indexJson : entry["tracks"].toArray()) {
            std::optional<SInt64> index = whole(indexJson, 0, static_cast<SInt64>(movie.tracks.size()) - 1);
            if (!index)
                return false;
            list.push_back(movie.tracks[static_cast<std::size_t>(*index)].get());
        }
    }
    return true;
}

// Descriptions written before a track's source size was its pictures' shown size hold the coded
// size of a turned or anamorphic stream: the shown size takes its place, in the track's size and
// in a box of that size too.
void adoptShownSize(MovieRecord& movie, TrackRecord& track)
{
    const auto edit = std::find_if(track.edits.begin(), track.edits.end(), [](const Edit& e) { return e.media != nullptr; });
    const MediaStream* stream = edit != track.edits.end() ? edit->media->stream(edit->stream) : nullptr;
    if (track.mediaType != VideoMediaType || !stream || stream->mediaType != VideoMediaType
        || track.sourceWidth != stream->width || track.sourceHeight != stream->height)
        return;
    const SInt32 width = stream->displayWidth();
    const SInt32 height = stream->displayHeight();
    if (width == stream->width && height == stream->height)
        return;
    track.sourceWidth = width;
    track.sourceHeight = height;
    if (track.width == stream->width * fixed1 && track.height == stream->height * fixed1) {
        track.width = width * fixed1;
        track.height = height * fixed1;
    }
    if (movie.box.right - movie.box.left == stream->width && movie.box.bottom - movie.box.top == stream->height) {
        movie.box.right = static_cast<SInt16>(std::min<SInt32>(movie.box.left + width, INT16_MAX));
        movie.box.bottom = static_cast<SInt16>(std::min<SInt32>(movie.box.top + height, INT16_MAX));
    }
}

bool readMovie(const QJsonObject& json, const fs::path& folder, MovieRecord& movie)
{
    std::optional<SInt64> version = whole(json["version"], 1, kFormatVersion);
    std::optional<SInt64> timeScale = whole(json["timeScale"], 1, INT32_MAX);
    QJsonArray box = json["box"].toArray();
    if (json["format"].toString() != kFormatName || !version || !timeScale || box.size() != 4
        || !json["tracks"].isArray() || !readUserData(json["userData"], movie.userData)
        || !optionalRate(json["preferredRate"], false, movie.play.preferredRate)
        || !optionalWhole(json["volume"], INT16_MIN, INT16_MAX, movie.play.volume)
        || !optionalWhole(json["playHints"], LONG_MIN, LONG_MAX, movie.play.playHints))
        return false;
    SInt16 sides[4];
    for (int i = 0; i < 4; ++i) {
        std::optional<SInt64> side = whole(box.at(i), INT16_MIN, INT16_MAX);
        if (!side)
            return false;
        sides[i] = static_cast<SInt16>(*side);
    }
    movie.box = Rect{sides[0], sides[1], sides[2], sides[3]};
    movie.timeScale = static_cast<TimeScale>(*timeScale);
    TextMediaList media;
    if (!json["textMedia"].isUndefined() && !json["textMedia"].isArray())
        return false;
    for (const QJsonValue& mediaJson : json["textMedia"].toArray()) {
        media.push_back(std::make_shared<TextMedia>());
        if (!readTextMedia(mediaJson, *media.back()))
            return false;
    }
    const QJsonArray tracks = json["tracks"].toArray();
    for (const QJsonValue& trackJson : tracks) {
        auto track = std::make_unique<TrackRecord>();
        track->owner = &movie;
        if (!readTrack(trackJson, folder, media, *track))
            return false;
        movie.tracks.push_back(std::move(track));
    }
    for (qsizetype i = 0; i < tracks.size(); ++i)
        if (!readReferences(tracks.at(i)["references"], movie, *movie.tracks[static_cast<std::size_t>(i)]))
            return false;
    for (const auto& track : movie.tracks)
        adoptShownSize(movie, *track);
    return true;
}

fs::path folderOf(const std::string& path)
{
    std::error_code error;
    return fs::weakly_canonical(fs::absolute(path, error), error).parent_path();
}

}  // namespace

bool IsReferenceMovieFile(const std::string& path)
{
    const int fd = openRegularFileForReading(path);
    if (fd < 0)
        return false;
    struct stat status {};
    char start[64];
    const ssize_t read = fstat(fd, &status) == 0 && status.st_size <= kMaxReferenceMovieBytes ? ::read(fd, start, sizeof start) : -1;
    ::close(fd);
    return read > 0 && QByteArray::fromRawData(start, read).trimmed().startsWith('{');
}

OSErr ReadReferenceMovie(const std::string& path, Movie* movie)
{
    if (!movie)
        return paramErr;
    *movie = nullptr;
    std::string bytes;
    if (readRegularFile(path, kMaxReferenceMovieBytes, bytes) != FileReadFailure::none)
        return noMovieFound;
    QJsonParseError error;
    QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    auto model = std::make_unique<MovieRecord>();
    if (error.error != QJsonParseError::NoError || !document.isObject() || !readMovie(document.object(), folderOf(path), *model))
        return noMovieFound;
    *movie = model.release();
    return noErr;
}

OSErr WriteReferenceMovie(Movie movie, const std::string& path)
{
    if (!movie)
        return invalidMovie;
    if (MovieUsesMediaFile(movie, path))
        return ioErr;
    QByteArray description = describe(*movie, folderOf(path));
    saving::ReplacementFile file(path);
    if (!file.write(description.toStdString()) || !file.commit())
        return ioErr;
    return noErr;
}

}  // namespace platform::media
