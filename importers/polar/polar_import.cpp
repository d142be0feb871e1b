// The heart-rate import over the prompt service, the timeline model and the movie's timecode.
#include "importers/polar/polar_import.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "importers/polar/heart_rate_bands_window.h"
#include "importers/shared/import_failures.h"
#include "importers/shared/import_timeline.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/text_fields.h"
#include "importers/shared/services.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "movie/timecode.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/array.h"
#include "platform/cf/text_detection.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <memory>

namespace {

// Readable recordings are small; a larger file is no export of a monitor.
constexpr std::size_t kLargestRecording = 64u << 20;
// Every sample is an instance of this length.
constexpr double kSampleLength = 0.00001;

CFRef<CFStringRef> heartRateText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

}  // namespace

double polar_Import::time_Double_From_String(const std::string& text)
{
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return -1;
    const auto pair = [&](std::size_t at) { return Import_Digit_At(text, at) * 10 + Import_Digit_At(text, at + 1); };
    return pair(0) * 3600.0 + pair(3) * 60.0 + pair(6);
}

bool polar_Import::isTimeString12HourPM(const std::string& text)
{
    return text.size() >= 5 && text[3] == 'P' && text[4] == 'M';
}

std::optional<double> polar_Import::timeFromString(const std::string& text)
{
    const std::vector<std::string> parts = Import_Split_At(text, ':');
    if (parts.size() != 2 || parts[0].size() < 2 || parts[1].size() < 2)
        return std::nullopt;
    const std::size_t tens = parts[0].size() - 2;
    double hours = Import_Digit_At(parts[0], tens) * 10 + Import_Digit_At(parts[0], tens + 1);
    const double minutes = Import_Digit_At(parts[1], 0) * 10 + Import_Digit_At(parts[1], 1);
    if (isTimeString12HourPM(parts[1]))
        hours += 12;
    return hours * 3600 + minutes * 60;
}

int polar_Import::copyFileLocationFromUserInput()
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Open"), nullptr));
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed || answer.path.empty())
        return 0;
    c_importFileLocation = answer.path;
    return 1;
}

void polar_Import::separate_File_Contents_String_Into_Array_Of_Arrays(const std::string& text)
{
    const std::vector<std::string> lines = Import_Split_At(text, '\n');
    if (lines.size() < 5)
        return;
    c_row_name = lines[1];
    for (const std::string& line : lines)
        c_array_Of_Arrays.push_back(Import_Split_At(line, '\t'));
}

Time_Line__* polar_Import::get_Front_Or_Create_Timeline()
{
    if (Time_Line__* front = Front_Timeline())
        return front;
    const std::unique_ptr<ImportTimeline> made(ImportTimeline::make());
    if (!made)
        return nullptr;
    made->setTitle(heartRateText(c_window_Name).get());
    made->fitToScreen();
    made->show();
    return made->timeline();
}

void polar_Import::set_Timecode()
{
    const Movie movie = c_timeline_Pointer->Get_Source_QuickTime_Movie();
    if (!movie)
        return;
    c_Timecode = TIMECODE__Get_START_TimeCode_seconds_for_Movie(movie);
    if (c_Timecode > 0)
        return;
    TimecodeSettings settings;
    if (TIMECODE__Get_TimeCode_info_for_Movie(movie, settings) != 0)
        TIMECODE__GUESS___Other_TimeCode_Settings_given_Media_Time_Scale__804(movie, settings);
    const double start = c_recording_time_of_day + c_first_event_start_time;
    const auto whole = static_cast<long>(start);
    TIMECODE__Add_TimeCode_to_Movie(movie, settings, static_cast<SInt32>(whole / 3600),
                                    static_cast<SInt32>((whole / 60) % 60), static_cast<double>(whole % 60), 0, 1);
    c_Timecode = TIMECODE__Get_START_TimeCode_seconds_for_Movie(movie);
    c_timeline_Pointer->set_changed_since_save(1);
    importerServices().storeSourceMovie(*c_timeline_Pointer);
}

namespace {

// A time of day and a heart rate; none for another line.
std::optional<std::pair<double, long>> sampleOf(const std::vector<std::string>& fields)
{
    if (fields.size() != 2)
        return std::nullopt;
    const double t = polar_Import::time_Double_From_String(fields[0]);
    const long rate = std::strtol(fields[1].c_str(), nullptr, 10);
    if (t < 0 || rate <= 0)
        return std::nullopt;
    return std::pair{t, rate};
}

}  // namespace

bool polar_Import::holdsSamples() const
{
    return std::ranges::any_of(c_array_Of_Arrays, [](const auto& fields) { return sampleOf(fields).has_value(); });
}

void polar_Import::add_Instances_To_Timeline()
{
    Time_Line__& timeline = *c_timeline_Pointer;
    if (!holdsSamples())
        return;
    c_row_To_Transform = rowNamedOrAdded(timeline, heartRateText(c_row_name).get());
    if (c_row_To_Transform <= 0)
        return;
    for (const std::vector<std::string>& fields : c_array_Of_Arrays) {
        const auto sample = sampleOf(fields);
        if (!sample)
            continue;
        const double t = sample->first;
        if (c_first_event_start_time < 0) {
            c_first_event_start_time = t;
            set_Timecode();
            c_offset = c_Timecode != 0 ? -c_Timecode : -t;
        }
        const SInt32 instance = timeline.Add_Instance(c_row_To_Transform, t + c_offset, t + kSampleLength + c_offset, 1, 0);
        if (instance <= 0)
            continue;
        const CFRef<CFStringRef> rateText = heartRateText(fields[1]);
        const void* path[] = {rateText.get(), CFSTR("Heartrate")};
        const auto labels = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, path, 2, &kCFTypeArrayCallBacks));
        timeline.XLABEL__Add_CF_Array(c_row_To_Transform, instance, nullptr, 1, 14, 0, labels.get());
    }
}

SInt32 polar_Import::importText(const std::string& text, Time_Line__& timeline)
{
    separate_File_Contents_String_Into_Array_Of_Arrays(text);
    return importLines(timeline);
}

SInt32 polar_Import::importLines(Time_Line__& timeline)
{
    c_timeline_Pointer = &timeline;
    if (!c_array_Of_Arrays.empty() && !c_array_Of_Arrays.front().empty())
        if (const std::optional<double> time = timeFromString(c_array_Of_Arrays.front().front()))
            c_recording_time_of_day = *time;
    add_Instances_To_Timeline();
    return c_row_To_Transform;
}

void polar_Import::start_Import()
{
    polar_Import importer;
    if (!importer.copyFileLocationFromUserInput())
        return;
    const std::string& path = importer.c_importFileLocation;
    std::string bytes;
    if (const auto failure = platform::readRegularFile(path, kLargestRecording, bytes); failure != platform::FileReadFailure::none)
        return IMPORT__Tell_Cannot_Read(path, failure);
    const auto decoded = platform::text::decodeDetectingEncoding(bytes);
    if (decoded) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
            nullptr, reinterpret_cast<const UniChar*>(decoded->text.data()), static_cast<CFIndex>(decoded->text.size())));
        importer.separate_File_Contents_String_Into_Array_Of_Arrays(CFStringToUTF8(text.get()));
    }
    if (!importer.holdsSamples())
        return IMPORT__Tell_No_Data_In_File(path, CFSTR("Polar heart rate"));
    Time_Line__* timeline = importer.get_Front_Or_Create_Timeline();
    if (!timeline)
        return;
    const WindowRef window = timeline->window_ref();
    const SInt32 row = importer.importLines(*timeline);
    if (row <= 0)
        return;
    timeline->Set_Row_Unique_ID_if_0(row);
    Str255 id{};
    timeline->Get_Row_Unique_ID(row, id);
    Tidy_up_Timeline_after_import_TL(window, false);
    if (Time_Line__* tidied = timelineOfWindow(window))
        Timeline_row_transformation::transform_Row_in_Timeline(id, *tidied);
    KQAnalyticsReporter::logInfoWithOp_func("import", "Polar_Heartrate");
}
