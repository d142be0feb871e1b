#include "objects/movie_organiser_wrapper.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/string_conversions.h"
#include "core/window_types.h"
#include "movie/organiser/organiser_clips_from_timeline.h"
#include "movie/organiser/organiser_model.h"
#include "objects/instance_label.h"
#include "platform/cf/url.h"
#include "platform/toolbox/events.h"
#include "ui/window_registry.h"


using core::cocoa::assertionFailed;

namespace {

constexpr CFTypeID kMovieOrganiserWrapperTypeID = 0x4B514D4F;   // 'KQMO'

void setLabels(INSTANCE_class_Movie_Organiser& clip, CFArrayRef labels)
{
    clip.Xlabels_index_MvOg.clear();
    for (CFIndex i = 0; labels && i < CFArrayGetCount(labels); ++i) {
        const auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, i));
        if (CFArrayRef path = label ? label->asArray() : nullptr; !path || clip.XLABEL__Add_CF_Array(path, 1) <= 0) {
            assertionFailed("labelNum > 0");
            return;
        }
    }
}

}  // namespace

KQMovieOrganiserWrapper* KQMovieOrganiserWrapper::wrapWindowRef(WindowRef window)
{
    if (!window || windowType_F(window) != MOVIE_ORGANISER_WINDOW || !Movie_Organiser_of_Window(window))
        return nullptr;
    return core::cocoa::autoreleased(new KQMovieOrganiserWrapper(window));
}

CFTypeID KQMovieOrganiserWrapper::typeID() const
{
    return kMovieOrganiserWrapperTypeID;
}

INSTANCE_class_Movie_Organiser* KQMovieOrganiserWrapper::appendRowWithInstanceData(const KQInstanceData* data)
{
    const double creationTime = GetCurrentEventTime();
    if (!data) {
        assertionFailed("instanceData");
        return nullptr;
    }
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(window_);
    if (!organiser)
        return nullptr;
    CFStringRef code = data->code() ? data->code() : CFSTR("");
    SInt32 row = get_row_number_with_name_and_time(*organiser, code, creationTime, MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    if (row == 0)
        row = organiser->Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    ROW_movie_organiser* rowRecord = organiser->Get_Row(row);
    if (!rowRecord)
        return nullptr;
    if (const NSColor* colour = data->codeColor())
        rowRecord->c_RGB_row_colour = kq_RGBColor(colour);
    organiser->Set_Row_Name_cf(row, code);

    INSTANCE_class_Movie_Organiser* clip = rowRecord->Get_Instance(rowRecord->Add_Instance());
    if (!clip)
        return nullptr;
    if (CFURLRef url = data->movieURL())
        clip->c_instance_movie__URL_path_cf =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, CFURLGetString(url)));
    if (data->startTime() > 0.0)
        clip->c_start_time = data->startTime();
    else
        assertionFailed("startTime > 0.0");
    clip->c_end_time = data->endTime();
    setLabels(*clip, data->labels());
    Copy_CFString_to_pStr(code, clip->c_code_name);
    clip->c_intance_free_text_cfStr = CFRef<CFMutableStringRef>::adopt(
        data->transcription() ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, data->transcription()) : nullptr);
    if (data->uniqueId())
        Copy_CFString_to_pStr(data->uniqueId(), clip->c_unique_ID);
    clip->c_TL_instance_number = static_cast<SInt32>(data->instanceNumber());
    organiser->Draw_All_Instances_In_Row(row);
    return clip;
}
