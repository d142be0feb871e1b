// The description of a movie written into reference movie files, as JSON.
#include "platform/media/reference_movie.h"

#include "platform/media/movie_model.h"
#include "platform/media/replacement_file.h"
#include "platform/toolbox/files.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>

namespace platform::media {

namespace {

namespace fs = std::filesystem;

const QString kFormatName = QStringLiteral("Quillmatch reference movie");
// Version 2 added the play settings of the movie and its tracks and the rate of an edit; each is
// optional, so that version 1 files read with their defaults.
constexpr int kFormatVersion = 2;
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

QJsonObject editJson(const Edit& edit, const fs::path& folder)
{
    QJsonObject json{{"duration", static_cast<qint64>(edit.duration)}};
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

QJsonObject trackJson(const TrackRecord& track, const fs::path& folder)
{
    QJsonArray edits;
    for (const Edit& edit : track.edits)
        edits.append(editJson(edit, folder));
    QJsonArray matrix;
    for (const auto& row : track.matrix.matrix)
        for (Fixed value : row)
            matrix.append(value);
    return QJsonObject{{"mediaType", static_cast<qint64>(track.mediaType)},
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
}

QByteArray describe(const MovieRecord& movie, const fs::path& folder)
{
    QJsonArray tracks;
    for (const auto& track : movie.tracks)
        tracks.append(trackJson(*track, folder));
    QJsonObject json{{"format", kFormatName},
                     {"version", kFormatVersion},
                     {"timeScale", movie.timeScale},
                     {"box", QJsonArray{movie.box.top, movie.box.left, movie.box.bottom, movie.box.right}},
                     {"preferredRate", movie.play.preferredRate},
                     {"volume", movie.play.volume},
                     {"playHints", static_cast<qint64>(movie.play.playHints)},
                     {"userData", userDataJson(movie.userData)},
                     {"tracks", tracks}};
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

// The media file of an edit: relative to the folder when it is there, else at its absolute path.
std::string sourcePath(const QJsonValue& relative, const QJsonValue& absolute, const fs::path& folder)
{
    std::error_code error;
    fs::path beside = folder / fs::path(relative.toString().toStdString());
    if (fs::is_regular_file(beside, error))
        return fs::weakly_canonical(beside, error).string();
    return absolute.toString().toStdString();
}

bool readEdit(const QJsonValue& json, const fs::path& folder, SInt64& trackTotal, Edit& edit)
{
    std::optional<SInt64> duration = whole(json["duration"], 0, kMaxTime);
    if (!duration || (trackTotal += *duration) > kMaxTime)
        return false;
    edit.duration = *duration;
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
    edit.stream = static_cast<SInt32>(*stream);
    edit.timeBase = {static_cast<SInt32>(*num), static_cast<SInt32>(*den)};
    edit.mediaStart = *mediaStart;
    edit.media = MediaFile::open(edit.source);
    if (edit.media && !edit.media->stream(edit.stream))
        edit.media.reset();
    return true;
}

bool readTrack(const QJsonValue& json, const fs::path& folder, TrackRecord& track)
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
        if (!readEdit(editJson, folder, total, edit))
            return false;
        track.edits.push_back(std::move(edit));
    }
    return true;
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
    for (const QJsonValue& trackJson : json["tracks"].toArray()) {
        auto track = std::make_unique<TrackRecord>();
        if (!readTrack(trackJson, folder, *track))
            return false;
        movie.tracks.push_back(std::move(track));
    }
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
    QFile file(text(path));
    if (file.size() > kMaxReferenceMovieBytes || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray start = file.read(64).trimmed();
    return start.startsWith('{');
}

OSErr ReadReferenceMovie(const std::string& path, Movie* movie)
{
    if (!movie)
        return paramErr;
    *movie = nullptr;
    QFile file(text(path));
    if (file.size() > kMaxReferenceMovieBytes || !file.open(QIODevice::ReadOnly))
        return noMovieFound;
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(file.read(kMaxReferenceMovieBytes), &error);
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
    QByteArray description = describe(*movie, folderOf(path));
    ReplacementFile file(path);
    if (!file.write(description.toStdString()) || !file.commit())
        return ioErr;
    return noErr;
}

}  // namespace platform::media
