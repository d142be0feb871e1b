#include "analysis/matrix/matrix_organiser.h"

#include "core/text/bytestring_editing.h"
#include "core/text/translated_message.h"
#include "analysis/matrix/matrix_organiser_objects.h"
#include "platform/cf/string.h"
#include "model/timeline/time_line.h"
#include "ui/dialogs/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

void cell(std::string& out, std::string_view value)
{
    out.append(value);
    out.push_back('\t');
}

void toPascal(std::string_view text, Str255 out)
{
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text.data(), n);
}

bool sameIgnoringCaseAndMarks(const std::string& text, CFStringRef other)
{
    const CFRef<CFStringRef> cf = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    return cf && other
           && CFStringCompare(cf.get(), other, kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive)
                  == kCFCompareEqualTo;
}

}  // namespace

std::string Organiser_Export_Text(Code_Matrix_Organiser_V3_class__& organiser)
{
    std::vector<SInt32> active;
    SInt32 depth = 0;
    for (SInt32 n = 1; n <= organiser.row_count(); ++n)
        if (organiser.Get_Row_On_Off_flag(n)) {
            active.push_back(n);
            depth = std::max(depth, organiser.Get_Number_of_Qualfiers_In_Row(n));
        }
    std::string out;
    for (SInt32 g = 1; g <= depth; ++g) {
        cell(out, "");
        for (SInt32 n : active) {
            const Organized_DATA_Class_Row_V3& row = *organiser.Get_POINTER_to_Organized_DATA_Class_ROW(n);
            cell(out, g <= row.qualifier_count() ? std::string_view(row.qualifiers[static_cast<std::size_t>(g - 1)]->name)
                                                 : std::string_view());
        }
        out.push_back('\r');
    }
    Time_Line__* timeline = organiser.linked_timeline;
    if (!timeline)
        return out;
    organiser.Rows_Changed();
    timeline->Deselect_all_rows_and_instances(0);
    for (SInt32 r = 1; r <= timeline->Number_Code_Rows(); ++r) {
        const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(timeline->Get_Row_Name_cfStr(r));
        cell(out, name ? CFStringToUTF8(name.get()) : std::string());
        for (SInt32 n : active) {
            SInt32 count = 0;
            if (timeline->Select_and_Get_Number_Of_Instances_for_TiLi_ROW_and_Organized_Data_ROW_V3(r, n, count) != 0) {
                std::fputs("Error Select_and_Get_Number_Of_Instances_for_TiLi..\n", stderr);
                count = 0;
            }
            cell(out, std::to_string(count));
        }
        cell(out, "");
        cell(out, std::to_string(timeline->Get_Number_of_VISIBLE_Instances_In_row(r)));
        out.push_back('\r');
    }
    return out;
}

SInt32 Organiser_Find_and_Replace(Code_Matrix_Organiser_V3_class__& organiser, std::string_view find,
                                  std::string_view replacement, bool case_sensitive, bool whole_word)
{
    NSAutoreleasePool pool;
    const CFRef<CFStringRef> find_cf = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string(find)));
    const CFRef<CFStringRef> replacement_cf = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string(replacement)));
    SInt32 replaced = 0;
    MatrixOrganiser_XB* view = MatrixOrganiser_XB::f_matrixOrganiserWithUnderlyingOrganiser(&organiser);
    for (MatrixOrganiserRow_XB* row : view->p_allRows())
        for (MatrixOrganiserQualifier_XB* qualifier : row->p_allQualifiers()) {
            if (qualifier->p_qualifierType() != 0)
                continue;
            const std::string name = CFStringToUTF8(qualifier->p_qualifierName());
            if (whole_word) {
                if (case_sensitive ? name == find : sameIgnoringCaseAndMarks(name, find_cf.get())) {
                    qualifier->setP_qualifierName(replacement_cf.get());
                    ++replaced;
                }
                continue;
            }
            Str255 target, find_p, replacement_p;
            toPascal(name, target);
            toPascal(find, find_p);
            toPascal(replacement, replacement_p);
            if (Replace_pStr_in_pStr(find_p, replacement_p, target, case_sensitive ? 0 : 1) > 0) {
                const std::string changed(reinterpret_cast<const char*>(target + 1), target[0]);
                qualifier->setP_qualifierName(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(changed)).get());
                ++replaced;
            }
        }
    if (replaced == 0) {
        Msg(PSTR("No matches found."));
        return 0;
    }
    const std::string told = CFStringToUTF8(translatedMessage(CFSTR("Number of replacements")).get()) + ": " +
                             std::to_string(replaced);
    Msg(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(told)).get());
    return replaced;
}
