#include "objects/movie_organiser_wrapper.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/text/string_conversions.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_clips_from_timeline.h"
#include "moviemaking/organiser/organiser_model.h"
#include "objects/instance_label.h"
#include "objects/window_redraw_cache.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/url.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/files.h"
#include "ui/windows/window_registry.h"

#include <filesystem>
#include <string>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kMovieOrganiserWrapperTypeID = 0x4B514D4F;   // 'KQMO'
constexpr CFTypeID kMovieOrganiserRowWrapperTypeID = 0x4B514D52;   // 'KQMR'
constexpr CFTypeID kMovieOrganiserInstanceWrapperTypeID = 0x4B514D49;   // 'KQMI'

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

// The default grey of a new row, which gives instance values no code colour.
constexpr RGBColor kDefaultRowGrey{57000, 57000, 57000};

CFStringRef pascalString(ConstStr255Param text)
{
    return autoreleased(pStr_to_cfString(text).release());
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

KQMovieOrganiserWrapper* KQMovieOrganiserWrapper::createNewMovieOrganiserAndMakeVisible(bool makeVisible)
{
    const WindowRef window = Create_new_Movie_Organiser(Rect{0, 0, 0, 0}, makeVisible ? 1 : 0);
    if (!window) {
        assertionFailed("window");
        return nullptr;
    }
    return wrapWindowRef(window);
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

KQMovieOrganiserRowWrapper* KQMovieOrganiserWrapper::appendRowOfType_or_find_with_same_event_time(SInt32 type,
                                                                                                CFStringRef name,
                                                                                                double creationTime)
{
    Movie_Organiser_Class__* model = organiser();
    if (!model)
        return nullptr;
    SInt32 row = get_row_number_with_name_and_time(*model, name ? name : CFSTR(""), creationTime, type);
    if (row == 0) {
        row = model->Add_Row_Item(type);
        // The row is found again by the time it is given, that of the event, not the moment it was made.
        if (ROW_movie_organiser* made = model->Get_Row(row))
            made->c_creation_time = creationTime;
    }
    return KQMovieOrganiserRowWrapper::bindToRowNum_ofOrganiser(row, model);
}

KQMovieOrganiserInstanceWrapper* KQMovieOrganiserWrapper::appendRowWithInstanceData(const KQInstanceData* data)
{
    const double creationTime = GetLastUserEventTime();
    if (!data) {
        assertionFailed("instanceData");
        return nullptr;
    }
    CFStringRef code = data->code() ? data->code() : CFSTR("");
    KQMovieOrganiserRowWrapper* row =
        appendRowOfType_or_find_with_same_event_time(MOVIE_ORGANISER_ROW_TYPE__INSTANCES, code, creationTime);
    if (!row)
        return nullptr;
    if (const NSColor* colour = data->codeColor())
        row->setBackgroundColor(colour);
    row->setTitle(code);
    KQMovieOrganiserInstanceWrapper* clip = row->appendInstance();
    if (!clip)
        return nullptr;
    if (CFURLRef url = data->movieURL())
        clip->setMovieURL(url);
    clip->setStartTime(data->startTime());
    clip->setEndTime(data->endTime());
    clip->setLabels(data->labels());
    clip->setTimelineCode(code);
    clip->setTranscription(data->transcription());
    clip->setUniqueId(data->uniqueId());
    clip->setTimelineInstanceNumber(static_cast<SInt32>(data->instanceNumber()));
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

void KQMovieOrganiserRowWrapper::setImage(CGImageRef image)
{
    const auto png = CFRef<CFDataRef>::adopt(image ? CGImageCreatePNGData(image) : nullptr);
    const UInt8* bytes = png ? CFDataGetBytePtr(png.get()) : nullptr;
    row()->c_row_PicHandle.assign(bytes, bytes ? bytes + CFDataGetLength(png.get()) : bytes);
    KQWindowRedrawCache::redraw(organiser_->c_window);
}

void KQMovieOrganiserRowWrapper::setDrawing(KQDrawing* drawing) { row()->setDrawing(drawing); }

KQMovieOrganiserInstanceWrapper* KQMovieOrganiserRowWrapper::instanceAtIndex(NSUInteger index) const
{
    return KQMovieOrganiserInstanceWrapper::bindToRowNum_instanceNum_organiser(rowNum_, static_cast<SInt32>(index + 1),
                                                                               organiser_);
}

KQMovieOrganiserInstanceWrapper* KQMovieOrganiserRowWrapper::appendInstance()
{
    const SInt32 number = row()->Add_Instance();
    if (number < 1) {
        assertionFailed("instNum > 0");
        return nullptr;
    }
    KQWindowRedrawCache::redraw(organiser_->c_window);
    return KQMovieOrganiserInstanceWrapper::bindToRowNum_instanceNum_organiser(rowNum_, number, organiser_);
}

// ---- KQMovieOrganiserInstanceWrapper ----

KQMovieOrganiserInstanceWrapper* KQMovieOrganiserInstanceWrapper::bindToRowNum_instanceNum_organiser(
    SInt32 rowNum, SInt32 instanceNum, Movie_Organiser_Class__* organiser)
{
    if (!organiser) {
        assertionFailed("organiser && organiser->c_index_of_row_classes");
        return nullptr;
    }
    const ROW_movie_organiser* row = rowOf(organiser, rowNum);
    if (!row) {
        assertionFailed("rowNum > 0 && rowNum <= organiser->c_index_of_row_classes->c_num_INDEX_items");
        return nullptr;
    }
    if (instanceNum < 1 || instanceNum > row->Nu_Instances()) {
        assertionFailed("instanceNum > 0 && instanceNum <= row->c_Instances_index->c_num_INDEX_items");
        return nullptr;
    }
    return autoreleased(new KQMovieOrganiserInstanceWrapper(organiser, rowNum, instanceNum));
}

CFTypeID KQMovieOrganiserInstanceWrapper::typeID() const
{
    return kMovieOrganiserInstanceWrapperTypeID;
}

INSTANCE_class_Movie_Organiser* KQMovieOrganiserInstanceWrapper::instance() const
{
    const ROW_movie_organiser* row = rowOf(organiser_, rowNum_);
    return row ? row->Get_Instance(instanceNum_) : nullptr;
}

void KQMovieOrganiserInstanceWrapper::redraw() const
{
    KQWindowRedrawCache::redraw(organiser_->c_window);
}

CFStringRef KQMovieOrganiserInstanceWrapper::timelineCode() const
{
    return pascalString(instance()->c_code_name);
}

void KQMovieOrganiserInstanceWrapper::setTimelineCode(CFStringRef code)
{
    Copy_CFString_to_pStr_multiByte(code ? code : CFSTR(""), instance()->c_code_name);
    redraw();
}

SInt32 KQMovieOrganiserInstanceWrapper::timelineInstanceNumber() const
{
    return instance()->c_TL_instance_number;
}

void KQMovieOrganiserInstanceWrapper::setTimelineInstanceNumber(SInt32 number)
{
    instance()->c_TL_instance_number = number;
    redraw();
}

CFArrayRef KQMovieOrganiserInstanceWrapper::labels() const
{
    CFMutableArrayRef labels = autoreleased(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    for (const auto& label : instance()->Xlabels_index_MvOg)
        if (KQInstanceLabel* converted = KQInstanceLabel::labelFromXlabelsClass(label.get()))
            CFArrayAppendValue(labels, converted);
    return labels;
}

void KQMovieOrganiserInstanceWrapper::setLabels(CFArrayRef labels)
{
    INSTANCE_class_Movie_Organiser* clip = instance();
    clip->Xlabels_index_MvOg.clear();
    for (CFIndex i = 0; labels && i < CFArrayGetCount(labels); ++i) {
        const auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, i));
        if (CFArrayRef path = label ? label->asArray() : nullptr; !path || clip->XLABEL__Add_CF_Array(path, 1) <= 0) {
            assertionFailed("labelNum > 0");
            break;
        }
    }
    redraw();
}

CFStringRef KQMovieOrganiserInstanceWrapper::transcription() const
{
    return instance()->c_intance_free_text_cfStr.get();
}

void KQMovieOrganiserInstanceWrapper::setTranscription(CFStringRef transcription)
{
    instance()->c_intance_free_text_cfStr = CFRef<CFMutableStringRef>::adopt(
        transcription ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, transcription) : nullptr);
    redraw();
}

double KQMovieOrganiserInstanceWrapper::startTime() const
{
    return instance()->c_start_time;
}

double KQMovieOrganiserInstanceWrapper::endTime() const
{
    return instance()->c_end_time;
}

void KQMovieOrganiserInstanceWrapper::setStartTime(double startTime)
{
    if (!(startTime > 0.0)) {
        assertionFailed("startTime > 0.0");
        return;
    }
    instance()->c_start_time = startTime;
    redraw();
}

void KQMovieOrganiserInstanceWrapper::setEndTime(double endTime)
{
    if (!(endTime > 0.0)) {
        assertionFailed("endTime > 0.0");
        return;
    }
    instance()->c_end_time = endTime;
    redraw();
}

CFStringRef KQMovieOrganiserInstanceWrapper::uniqueId() const
{
    INSTANCE_class_Movie_Organiser* clip = instance();
    Unique_ID_if_0(clip->c_unique_ID);
    return pascalString(clip->c_unique_ID);
}

void KQMovieOrganiserInstanceWrapper::setUniqueId(CFStringRef uniqueId)
{
    Copy_CFString_to_pStr(uniqueId ? uniqueId : CFSTR(""), instance()->c_unique_ID);
}

CFURLRef KQMovieOrganiserInstanceWrapper::movieURL() const
{
    const INSTANCE_class_Movie_Organiser* clip = instance();
    if (CFStringRef stored = clip->c_instance_movie__URL_path_cf.get())
        return autoreleased(CFURLCreateWithString(kCFAllocatorDefault, stored, nullptr));
    FSRef file{};
    if (FSpMakeFSRef(&clip->c_movie_FSSpec, &file) != noErr) {
        assertionFailed("err == noErr");
        return nullptr;
    }
    return autoreleased(CFURLCreateFromFSRef(kCFAllocatorDefault, &file));
}

void KQMovieOrganiserInstanceWrapper::setMovieURL(CFURLRef url)
{
    if (!url) {
        assertionFailed("movieURL");
        return;
    }
    INSTANCE_class_Movie_Organiser* clip = instance();
    clip->c_instance_movie__URL_path_cf =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, CFURLGetString(url)));
    FSRef file{};
    if (!kq_fillFSRef(url, &file) ||
        FSGetCatalogInfo(&file, kFSCatInfoNone, nullptr, nullptr, &clip->c_movie_FSSpec, nullptr) != noErr)
        assertionFailed("err == noErr");
}

KQInstanceData* KQMovieOrganiserInstanceWrapper::instanceData() const
{
    KQInstanceData* data = autoreleased(KQInstanceData::init());
    data->setUniqueId(uniqueId());
    data->setMovieURL(movieURL());
    data->setInstanceNumber(static_cast<UInt32>(timelineInstanceNumber()));
    data->setCode(timelineCode());
    data->setStartTime(startTime());
    if (endTime() > startTime())
        data->setEndTime(endTime());
    data->setTranscription(transcription());
    data->setLabels(labels());
    const RGBColor colour = rowOf(organiser_, rowNum_)->c_RGB_row_colour;
    if (colour.red != kDefaultRowGrey.red || colour.green != kDefaultRowGrey.green || colour.blue != kDefaultRowGrey.blue)
        data->setCodeColor(kq_colorFromRGBColor(colour));
    Unique_ID_if_0(organiser_->c_window_unique_ID);
    data->setSourceWindowId(pascalString(organiser_->c_window_unique_ID));
    return data;
}
