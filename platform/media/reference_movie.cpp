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
#include <filesystem>
#include <optional>

namespace platform::media {

namespace {

namespace fs = std::filesystem;

const QString kFormatName = QStringLiteral("Quillmatch reference movie");
constexpr int kFormatVersion = 1;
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
    return json;
}

QJsonObject trackJson(const TrackRecord& track, const fs::path& folder)
{
    QJsonArray edits;
    for (const Edit& edit : track.edits)
        edits.append(editJson(edit, folder));
    return QJsonObject{{"mediaType", static_cast<qint64>(track.mediaType)},
                       {"sourceWidth", track.sourceWidth},
                       {"sourceHeight", track.sourceHeight},
                       {"layer", track.layer},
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
                     {"userData", userDataJson(movie.userData)},
                     {"tracks", tracks}};
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

// Reading: every function answers false for anything out of range.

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
        || !den || !mediaStart)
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
    if (!type || !width || !height || !layer || !json["edits"].isArray() || !readUserData(json["userData"], track.userData))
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
    std::optional<SInt64> version = whole(json["version"], kFormatVersion, kFormatVersion);
    std::optional<SInt64> timeScale = whole(json["timeScale"], 1, INT32_MAX);
    QJsonArray box = json["box"].toArray();
    if (json["format"].toString() != kFormatName || !version || !timeScale || box.size() != 4
        || !json["tracks"].isArray() || !readUserData(json["userData"], movie.userData))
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
