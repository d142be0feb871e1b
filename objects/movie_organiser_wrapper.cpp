#include "objects/movie_organiser_wrapper.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/string_conversions.h"
#include "core/translation.h"
#include "core/window_types.h"
#include "movie/organiser/organiser_clips_from_timeline.h"
#include "movie/organiser/organiser_model.h"
#include "objects/instance_label.h"
#include "objects/window_redraw_cache.h"
#include "platform/appkit/window.h"
#include "platform/cf/url.h"
#include "platform/toolbox/events.h"
#include "ui/window_registry.h"

#include <filesystem>
#include <string>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kMovieOrganiserWrapperTypeID = 0x4B514D4F;   // 'KQMO'
constexpr CFTypeID kMovieOrganiserRowWrapperTypeID = 0x4B514D52;   // 'KQMR'

CFStringRef autoreleasedUTF8(const std::string& text)
{
    return autoreleased(CFStringCreateWithUTF8(text));
}

// The title and height a new row of the type takes; a null title keeps the one it was made with,
// a height of 0 the height.
struct RowLook {
    const char* title;
    SInt32 height;
};

RowLook lookOf(SInt32 type)
{
    switch (type) {
    case MOVIE_ORGANISER_ROW_TYPE__INSTANCES: return {"Unititled", 0};
    case MOVIE_ORGANISER_ROW_TYPE__AUDIO: return {nullptr, 30};
    case MOVIE_ORGANISER_ROW_TYPE__PICTURE: return {"Picture", 80};
    case MOVIE_ORGANISER_ROW_TYPE__DRAWING: return {"Drawing", 80};
    default: return {nullptr, 0};
    }
}

bool knownRowType(SInt32 type)
{
    return type >= MOVIE_ORGANISER_ROW_TYPE__INSTANCES && type <= MOVIE_ORGANISER_ROW_TYPE__DRAWING;
}

ROW_movie_organiser* rowOf(const Movie_Organiser_Class__* organiser, SInt32 row)
{
    return organiser ? organiser->Get_Row(row) : nullptr;
}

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
    return autoreleased(new KQMovieOrganiserWrapper(window));
}

KQMovieOrganiserWrapper* KQMovieOrganiserWrapper::wrap(Movie_Organiser_Class__* organiser)
{
    if (!organiser) {
        assertionFailed("organiser");
        return nullptr;
    }
    if (Movie_Organiser_of_Window(organiser->c_window) != organiser) {
        assertionFailed("window");
        return nullptr;
    }
    return wrapWindowRef(organiser->c_window);
}

KQMovieOrganiserWrapper* KQMovieOrganiserWrapper::frontVisibleMovieOrganiser()
{
    for (NSWindow* window : NSWindow::windows())
        if (window->isVisible() && windowType_F(window->windowRef_()) == MOVIE_ORGANISER_WINDOW)
            if (KQMovieOrganiserWrapper* wrapper = wrapWindowRef(window->windowRef_()))
                return wrapper;
    return nullptr;
}

CFTypeID KQMovieOrganiserWrapper::typeID() const
{
    return kMovieOrganiserWrapperTypeID;
}

Movie_Organiser_Class__* KQMovieOrganiserWrapper::organiser() const
{
    return Movie_Organiser_of_Window(window_);
}

CFStringRef KQMovieOrganiserWrapper::title() const
{
    const Movie_Organiser_Class__* model = organiser();
    return autoreleasedUTF8(model ? std::filesystem::path(model->Window_Title()).stem().string() : std::string());
}

UInt32 KQMovieOrganiserWrapper::rowCount() const
{
    const Movie_Organiser_Class__* model = organiser();
    return model ? static_cast<UInt32>(model->Nu_Rows()) : 0;
}

KQMovieOrganiserRowWrapper* KQMovieOrganiserWrapper::rowAtIndex(NSUInteger index) const
{
    if (index >= rowCount()) {
        assertionFailed("rowIdx < [self rowCount]");
        return nullptr;
    }
    return KQMovieOrganiserRowWrapper::bindToRowNum_ofOrganiser(static_cast<SInt32>(index + 1), organiser());
}

KQMovieOrganiserRowWrapper* KQMovieOrganiserWrapper::appendRowOfType(SInt32 type)
{
    Movie_Organiser_Class__* model = organiser();
    if (!model)
        return nullptr;
    const SInt32 number = model->Add_Row_Item(type);
    if (number < 1) {
        assertionFailed("rowNum > 0");
        return nullptr;
    }
    KQMovieOrganiserRowWrapper* row = rowAtIndex(NSUInteger(number - 1));
    const RowLook look = lookOf(type);
    if (!knownRowType(type))
        assertionFailed("KQAssertNeverExecuted was executed");
    if (look.title)
        row->setTitle(KQTranslate(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(look.title)).get(), nullptr));
    if (look.height > 0)
        row->row()->height = look.height;
    KQWindowRedrawCache::redraw(window_);
    return row;
}

SInt32 KQMovieOrganiserWrapper::numberOfRowsOfType(SInt32 type) const
{
    const Movie_Organiser_Class__* model = organiser();
    SInt32 count = 0;
    for (SInt32 row = 1; model && row <= model->Nu_Rows(); ++row)
        count += model->Get_Row(row)->c_row_type == type;
    return count;
}

SInt32 KQMovieOrganiserWrapper::numberOfInstancesInTickedRowsOfType(SInt32 type) const
{
    const Movie_Organiser_Class__* model = organiser();
    SInt32 count = 0;
    for (SInt32 number = 1; model && number <= model->Nu_Rows(); ++number) {
        const ROW_movie_organiser* row = model->Get_Row(number);
        if (row->c_row_type != type || !row->visible || !row->c_ticked)
            continue;
        count += type == MOVIE_ORGANISER_ROW_TYPE__INSTANCES ? row->Nu_Instances() : 1;
    }
    return count;
}

CFDictionaryRef KQMovieOrganiserWrapper::numbersOfTickedInstancseByType() const
{
    CFMutableDictionaryRef numbers = autoreleased(
        CFDictionaryCreateMutable(kCFAllocatorDefault, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto put = [&](CFStringRef key, SInt32 type) {
        CFDictionarySetValue(numbers, key, autoreleasedUTF8(std::to_string(numberOfInstancesInTickedRowsOfType(type))));
    };
    put(CFSTR("numOfInstances"), MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    put(CFSTR("numOfPictures"), MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    put(CFSTR("numOfDrawings"), MOVIE_ORGANISER_ROW_TYPE__DRAWING);
    return numbers;
}

SInt32 KQMovieOrganiserWrapper::numberOfCheckedRows() const
{
    const Movie_Organiser_Class__* model = organiser();
    SInt32 count = 0;
    for (SInt32 row = 1; model && row <= model->Nu_Rows(); ++row)
        count += model->Get_Row(row)->c_ticked != 0;
    return count;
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

// ---- KQMovieOrganiserRowWrapper ----

KQMovieOrganiserRowWrapper* KQMovieOrganiserRowWrapper::bindToRowNum_ofOrganiser(SInt32 rowNum,
                                                                              Movie_Organiser_Class__* organiser)
{
    if (!organiser) {
        assertionFailed("organiser && organiser->c_index_of_row_classes");
        return nullptr;
    }
    if (!rowOf(organiser, rowNum)) {
        assertionFailed("rowNum > 0 && rowNum <= organiser->c_index_of_row_classes->c_num_INDEX_items");
        return nullptr;
    }
    return autoreleased(new KQMovieOrganiserRowWrapper(organiser, rowNum));
}

CFTypeID KQMovieOrganiserRowWrapper::typeID() const
{
    return kMovieOrganiserRowWrapperTypeID;
}

ROW_movie_organiser* KQMovieOrganiserRowWrapper::row() const
{
    return rowOf(organiser_, rowNum_);
}

SInt32 KQMovieOrganiserRowWrapper::type() const
{
    return row()->c_row_type;
}

void KQMovieOrganiserRowWrapper::setType(SInt32 type)
{
    row()->c_row_type = type;
}

UInt32 KQMovieOrganiserRowWrapper::instanceCount() const
{
    return static_cast<UInt32>(row()->Nu_Instances());
}

CFStringRef KQMovieOrganiserRowWrapper::title() const
{
    return autoreleased(organiser_->Get_Row_Name_cfStr(rowNum_));
}

void KQMovieOrganiserRowWrapper::setTitle(CFStringRef title)
{
    organiser_->Set_Row_Name_cf(rowNum_, title ? title : CFSTR(""));
}

NSColor* KQMovieOrganiserRowWrapper::backgroundColor() const
{
    return kq_colorFromRGBColor(row()->c_RGB_row_colour);
}

void KQMovieOrganiserRowWrapper::setBackgroundColor(const NSColor* colour)
{
    if (!colour) {
        assertionFailed("backgroundColor");
        return;
    }
    row()->c_RGB_row_colour = kq_RGBColor(colour);
    KQWindowRedrawCache::redraw(organiser_->c_window);
}
