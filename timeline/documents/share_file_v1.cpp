#include "timeline/documents/share_file_v1.h"

#include "core/console.h"
#include "core/text/text_file_primitives.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "timeline/documents/shared_capture_following.h"
#include "timeline/documents/shared_timeline_scan.h"
#include "model/timeline/time_line.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/window_timeline_edits.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* kShareV1Header = "Timeline exchange file.";
constexpr const char* kSharedRefFolderName = "shared ref";

// Fields of the open file in order; after the first failed read every later one fails too.
class FieldReader {
public:
    explicit FieldReader(FSIORefNum file) : file_(file) {}
    ~FieldReader() { std::ignore = FS_Close_File(file_); }
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    bool ok() const { return ok_; }
    std::string item()
    {
        std::string field;
        if (ok_ && FS_Read_Field(field, file_) != noErr)
            ok_ = false;
        return ok_ ? field : std::string();
    }
    double number()
    {
        double value = 0;
        if (ok_ && FS_Read_Num(value, file_) != noErr)
            ok_ = false;
        return ok_ ? value : 0;
    }
    // A count within 0 to most; a count out of bounds fails the reader.
    long count(long most)
    {
        const double value = number();
        if (value < 0 || value > most)
            ok_ = false;
        return ok_ ? static_cast<long>(value) : 0;
    }

private:
    FSIORefNum file_;
    bool ok_ = true;
};

std::string pathOf(const FSRef* ref)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, ref));
    const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle) : nullptr);
    return path ? CFStringToUTF8(path.get()) : std::string();
}

void toPascal(const std::string& text, Str255 out)
{
    out[0] = static_cast<UInt8>(std::min<std::size_t>(text.size(), 255));
    std::copy_n(text.begin(), out[0], out + 1);
}

// The movie of the part named by folder id and file name on the volume; null when it does not open.
QTMovie* openPart(FSVolumeRefNum volume, long folderID, const std::string& name)
{
    // The name is one item of the folder: no path may reach elsewhere.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        Show_cStr("Share part name refused", 1);
        return nullptr;
    }
    Str255 pascal;
    toPascal(name, pascal);
    FSSpec spec{};
    FSRef ref{};
    OSErr error = FSMakeFSSpec(volume, static_cast<SInt32>(folderID), pascal, &spec);
    if (error == noErr)
        error = FSpMakeFSRef(&spec, &ref);
    const auto url = CFRef<CFURLRef>::adopt(error == noErr ? CFURLCreateFromFSRef(nullptr, &ref) : nullptr);
    QTMovie* part = url ? QTMovie::movieWithURL(url.get()) : nullptr;
    if (!part)
        Show_(static_cast<SInt32>(error), 1);
    return part;
}

// The listed parts that open, joined whole; null when an empty movie cannot be made.
CFRef<QTMovie*> readParts(FieldReader& reader, FSVolumeRefNum volume, long parts)
{
    const auto none = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    OSErr made = noErr;
    auto movie = CFRef<QTMovie*>::adopt(QTMovie::initWithAttributes_error(none.get(), &made));
    if (!movie)
        return movie;
    movie->setEditable(true);
    for (long k = 0; k < parts && reader.ok(); ++k) {
        reader.number();
        reader.number();
        const long folderID = static_cast<long>(reader.number());
        const std::string name = reader.item();
        if (!reader.ok())
            break;
        QTMovie* part = openPart(volume, folderID, name);
        if (!part || part->duration().timeValue == 0)
            continue;
        movie->insertSegmentOfMovie_timeRange_atTime(
            part, QTMakeTimeRange(QTMakeTime(0, part->duration().timeScale), part->duration()), movie->duration());
    }
    return movie;
}

short coordinate(double value)
{
    return static_cast<short>(std::clamp(value, -32767.0, 32767.0));
}

UInt16 colourComponent(double value)
{
    return static_cast<UInt16>(std::clamp(value, 0.0, 65535.0));
}

// Adds the rows as listed until the file ends or a read fails; what was read stays.
void readRows(FieldReader& reader, Time_Line__& timeline)
{
    reader.item();
    reader.item();
    const long rows = reader.count(kMaximumShareV1Rows);
    for (long r = 0; r < rows && reader.ok(); ++r) {
        reader.item();
        const std::string name = reader.item();
        reader.item();
        const RGBColor colour{colourComponent(reader.number()), colourComponent(reader.number()), colourComponent(reader.number())};
        reader.item();
        const long instances = reader.count(kMaximumShareV1Instances);
        reader.item();
        if (!reader.ok())
            return;
        const SInt32 row = timeline.Add_Row();
        if (row == 0)
            return;
        timeline.Set_Row_Name__DEP(row, name.substr(0, 255).c_str());
        timeline.Set_Row_Colour_v2(row, colour);
        for (long i = 0; i < instances && reader.ok(); ++i) {
            reader.number();
            const double start = reader.number();
            const double end = reader.number();
            reader.item();
            reader.item();
            const long labels = reader.count(kMaximumShareV1Labels);
            if (!reader.ok())
                return;
            const SInt32 slot = timeline.Add_Instance(row, start, end, 0, 0);
            for (long l = 0; l < labels; ++l) {
                const std::string text = reader.item();
                if (!reader.ok())
                    return;
                Str255 pascal;
                toPascal(text, pascal);
                if (slot > 0)
                    timeline.Add_XLabel__DEP(row, slot, pascal, 1, 0);
            }
            reader.item();
            reader.item();
        }
    }
}

std::string uniqueIdentifier()
{
    std::random_device device;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string id;
    for (int k = 0; k < 32; ++k) {
        if (k == 8 || k == 12 || k == 16 || k == 20)
            id += '-';
        id += "0123456789ABCDEF"[digit(device)];
    }
    return id;
}

}  // namespace

SInt32 TIMELINE_SHARE__Open_Timeline_capture_Share_File_v1(const FSSpec* share_file)
{
    FSRef ref{};
    if (!share_file || FSpMakeFSRef(share_file, &ref) != noErr)
        return -1;
    const std::string path = pathOf(&ref);
    FSIORefNum file = 0;
    if (path.empty() || FS_Open_File(path.c_str(), false, file) != noErr)
        return -1;
    FieldReader reader(file);
    if (reader.item() != kShareV1Header) {
        Show_cStr("Not an excahnge file", 1);
        return -1;
    }
    reader.item();
    reader.number();
    reader.item();
    Rect rect{};
    rect.top = coordinate(reader.number());
    rect.left = coordinate(reader.number());
    rect.bottom = coordinate(reader.number());
    rect.right = coordinate(reader.number());
    reader.item();
    const long parts = reader.count(kMaximumShareV1Parts);
    if (!reader.ok())
        return -1;
    const CFRef<QTMovie*> movie = readParts(reader, share_file->vRefNum, parts);
    if (!movie)
        return -1;

    const fs::path refs = fs::path(path).parent_path() / kSharedRefFolderName;
    std::error_code error;
    fs::create_directories(refs, error);
    Time_Line__* timeline =
        TIMELINE_SHARE__Open_Follower_Windows(movie.get(), (refs / (uniqueIdentifier() + ".mov")).string(), rect);
    if (!timeline)
        return -1;
    timeline->set_c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline(static_cast<SInt32>(parts));
    ZOOM_VIEW__Zoom_out_fully(*timeline);
    const SInt32 quiet = timeline->suppress_change_notices();
    timeline->set_suppress_change_notices(1);
    readRows(reader, *timeline);
    TIMELINE_SHARE__Sort_Rows_by_Name_then_Colour(*timeline);
    timeline->set_suppress_change_notices(quiet);
    ShowWindow(timeline->window_ref());
    SelectWindow(timeline->window_ref());
    Update_window(*timeline);
    NOTIFICATION__Timeline_Instances_have_been_modified(timeline->ns_window());
    timeline->set_changed_since_save(0);
    timeline->shared_file().Fill_in_File_Reference_class_using__fsRef(&ref);
    TIMELINE_SHARE__Start_scanning();
    return 0;
}
