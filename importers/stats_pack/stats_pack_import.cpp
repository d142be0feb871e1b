#include "importers/stats_pack/stats_pack_import.h"

#include "importers/edit_list/edit_list_import.h"
#include "importers/shared/import_failures.h"
#include "importers/shared/provider_files.h"

#include "core/text/numbers_text.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "model/services.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/modal_dialogs.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_order.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

constexpr SInt16 kStatsPackDialog = 2070;
constexpr SInt32 kStatsPackTranslations = 10524;
constexpr SInt16 kStatsPackNew = 1;
constexpr SInt16 kStatsPackFront = 2;
constexpr SInt16 kStatsPackCancel = 3;
constexpr SInt16 kStatsPackQuestion = 4;
constexpr SInt16 kStatsPackLead = 6;
constexpr std::size_t kStatsPackFieldLook = 1000;
constexpr std::size_t kStatsPackFieldLength = 250;
constexpr double kStatsPackShortest = 0.75;

constexpr char16_t kStatsPackQuestionText[] = u"Import the Stats Pack data into a new timeline or into \"**1**\"?";

Dialog_Description statsPackDescription()
{
    return Dialog_Description{u"Stats Pack import",
                              Rect{150, 150, 330, 590},
                              {
                                  {kButtonDialogItem, Rect{140, 320, 160, 420}, u"New timeline"},
                                  {kButtonDialogItem, Rect{140, 200, 160, 310}, u"Front timeline"},
                                  {kButtonDialogItem, Rect{140, 20, 160, 110}, u"Cancel"},
                                  {kStaticTextDialogItem, Rect{16, 20, 70, 420}, kStatsPackQuestionText},
                                  {kStaticTextDialogItem, Rect{88, 20, 106, 300}, u"Lead time (seconds):"},
                                  {kEditTextDialogItem, Rect{86, 310, 106, 380}, u"0"},
                              }};
}

void statsPackMessage(const char* english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    Msg_cf(KQTranslate(text.get(), nullptr));
}

double statsPackSeconds(const std::string& field)
{
    Str255 text = {0};
    const std::size_t length = std::min<std::size_t>(field.size(), 255);
    text[0] = static_cast<unsigned char>(length);
    std::copy_n(field.data(), length, text + 1);
    double seconds = 0;
    Get_seconds_from_Time_pString(text, &seconds);
    return seconds;
}

// The question of the dialog, translated, with the front timeline's title in place of its insert.
void showStatsPackQuestion(DialogRef dialog)
{
    const auto english = CFRef<CFStringRef>::adopt(
        CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(kStatsPackQuestionText),
                                     static_cast<CFIndex>(std::size(kStatsPackQuestionText) - 1)));
    const auto question = CFRef<CFMutableStringRef>::adopt(
        CFStringCreateMutableCopy(nullptr, 0, KQTranslate(english.get(), nullptr)));
    Replace_Message_Inserts_for_cfStr(question.get());
    Dialog__Put_CFString(dialog, kStatsPackQuestion, question.get());
}

struct StatsPackTarget {
    WindowRef window = nullptr;
    double lead = 0;
};

// The front timeline or a new one with the lead time; none when cancelled or when no window could
// be made (told).
std::optional<StatsPackTarget> statsPackTarget()
{
    StatsPackTarget target;
    if (WindowRef front = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW)) {
        static const bool registered = (DIALOG__Register_Template(kStatsPackDialog, statsPackDescription()), true);
        (void)registered;
        CFStringRef title = nullptr;
        std::ignore = CopyWindowTitleAsCFString_(front, &title);
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, CFRef<CFStringRef>::adopt(title).get());
        DialogRef dialog = nullptr;
        GrafPtr saved = nullptr;
        if (SetUp_Show_Dialog(kStatsPackDialog, &dialog, MODAL_DIALOG_WINDOW, &saved, g_Standard_Dlg_corner, true) != 0)
            return std::nullopt;
        Do_Standard_Dialog_Translations_and_Language_SetUp(dialog, kStatsPackTranslations, 12);
        showStatsPackQuestion(dialog);
        SInt16 item = 0;
        while (item < kStatsPackNew || item > kStatsPackCancel)
            Modal_Dialog_GENERIC(&item, dialog);
        Get_Double_From_Dialog(dialog, kStatsPackLead, &target.lead);
        FinishUp_Dialog(dialog, &g_Standard_Dlg_corner, saved);
        if (item == kStatsPackCancel)
            return std::nullopt;
        if (item == kStatsPackFront)
            target.window = front;
    } else {
        Do_Get_lead_time_mini_Dialog(&target.lead);
    }
    if (!target.window)
        target.window = newTimelineWindow();
    if (!target.window) {
        Msg_cf(KQTranslate(CFSTR("Could not create Timeline window."), nullptr));
        return std::nullopt;
    }
    target.lead = std::clamp(target.lead, -1.0, 60.0);
    return target;
}

}  // namespace

std::vector<std::string> STATS_PACK__Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c != '\r' && c != '\n') {
            line.push_back(c);
            continue;
        }
        if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
            ++at;
        lines.push_back(std::exchange(line, {}));
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::vector<std::string> STATS_PACK__Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', from)) {
        std::string field = line.substr(from, std::min(comma - from, kStatsPackFieldLook));
        std::erase(field, '\0');
        const std::size_t first = field.find_first_not_of(" \r");
        const std::size_t last = field.find_last_not_of(" \r");
        field = first == std::string::npos ? std::string() : field.substr(first, last - first + 1);
        if (field.size() > kStatsPackFieldLength)
            field.resize(kStatsPackFieldLength);
        fields.push_back(std::move(field));
        from = comma + 1;
    }
    return fields;
}

const char* STATS_PACK__Header_Refusal(const std::vector<std::string>& lines)
{
    if (lines.size() <= 2)
        return "This file does not contain any valid data.";
    if (std::ranges::count(lines[0], ',') != 3)
        return "The file format is invalid.";
    const std::vector<std::string> fields = STATS_PACK__Fields(lines[0]);
    const auto name = IMPORT__Text_of_Bytes(fields[0]);
    if (!name || CFStringCompare(name.get(), CFSTR("Statspack sync file"),
                                 kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive) != kCFCompareEqualTo)
        return "This is not a Statspack file.";
    if (std::strtod(fields[1].c_str(), nullptr) >= 2)
        return "You need a more recent version of this software to read this file.";
    return nullptr;
}

void STATS_PACK__Read_into_Timeline(Time_Line__& timeline, const std::vector<std::string>& lines, double lead)
{
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = STATS_PACK__Fields(line);
        if (fields.size() < 6)
            continue;
        const auto name = IMPORT__Text_of_Bytes(fields[5]);
        const SInt32 row = name ? timeline.Get_or_Add_row_with_Name_cf(name.get()) : 0;
        if (row <= 0)
            continue;
        const double time = statsPackSeconds(fields[2]);
        const double duration = std::max(statsPackSeconds(fields[3]), kStatsPackShortest);
        const SInt32 instance = timeline.Add_Instance(row, std::max(0.0, time - lead), time + duration, 0, 0);
        for (std::size_t n = 6; instance > 0 && n < fields.size(); ++n)
            if (const auto label = IMPORT__Text_of_Bytes(fields[n]); label && CFStringGetLength(label.get()) > 0)
                timeline.XLABEL__Add_CF_Array(row, instance, label.get(), 1, 1, 0, nullptr);
    }
    EDIT_LIST__Fit_Timeline_to_Instances(timeline);
}

SInt32 Open_and_Import_Stats_Pack_File(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        IMPORT__Show_Cannot_Open(path, fnfErr);
        return 1;
    }
    const std::vector<std::string> lines = STATS_PACK__Lines(std::string(std::istreambuf_iterator<char>(file), {}));
    if (const char* refusal = STATS_PACK__Header_Refusal(lines)) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(refusal));
        IMPORT__Tell_Failure(text.get());
        return 1;
    }
    const WindowRef front = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    const auto target = statsPackTarget();
    if (!target)
        return 1;
    ShowWindow_(target->window);
    SelectWindow_manual(target->window);
    Time_Line__* timeline = timelineOfWindow(target->window);
    if (!timeline)
        return 0;
    const long before = timeline->count_number_of_instances_in_timeline();
    STATS_PACK__Read_into_Timeline(*timeline, lines, target->lead);
    if (IMPORT__Nothing_Imported(target->window, target->window != front, before, path, CFSTR("Stats Pack")))
        return 1;
    const auto title = IMPORT__Text_of_Bytes(std::filesystem::path(path).filename().string() + " ");
    std::ignore = SetWindowTitleWithCFString_(target->window, title.get());
    statsPackMessage(timeline->Get_Source_QuickTime_Movie() ? "The codes have been imported."
                                                            : "The codes have been imported.  Please link this Timeline to a movie.");
    return 0;
}

void IMPORT___Stats_Pack_File()
{
    const std::string path = IMPORT__Choose_File(CFSTR("Import Stats Pack data"));
    if (!path.empty())
        Open_and_Import_Stats_Pack_File(path);
}
