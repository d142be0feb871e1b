#include "objects/organiser_wrappers.h"

#include "core/cocoa_support.h"
#include "core/text/string_conversions.h"
#include "moviemaking/organiser/organiser_model.h"
#include "core/logging.h"

#include <algorithm>

namespace {

constexpr CFTypeID kOrganiserTypeID = 0x4D4F5247;          // 'MORG'
constexpr CFTypeID kOrganiserRowTypeID = 0x4D4F5257;       // 'MORW'
constexpr CFTypeID kOrganiserInstanceTypeID = 0x4D4F494E;  // 'MOIN'

ROW_movie_organiser* rowOf(const MovieOrganiser_XB* organiser, UInt32 row)
{
    Movie_Organiser_Class__* model = organiser->p_underlyingOrganiser();
    return model && row < organiser->p_numRows() ? model->Get_Row(static_cast<SInt32>(row) + 1) : nullptr;
}

// The longest start of the text, on whole characters, that fits a length-prefixed string; an
// over-long text is cut rather than lost.
void copyCutToFit(CFStringRef text, StringPtr out)
{
    CFIndex length = std::min<CFIndex>(CFStringGetLength(text), 255);
    for (; length > 0; --length) {
        const UniChar last = CFStringGetCharacterAtIndex(text, length - 1);
        if (last >= 0xD800 && last <= 0xDBFF)
            continue;   // half of a character
        const auto start = CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, text, CFRangeMake(0, length)));
        if (Copy_CFString_to_pStr(start.get(), out) == 0 && out[0] > 0)
            return;
    }
    out[0] = 0;
}

}  // namespace

// ---- MovieOrganiser_XB

MovieOrganiser_XB::MovieOrganiser_XB(WindowRef window, Movie_Organiser_Class__* organiser)
    : organiser_(organiser), window_(CFRef<CarbonWindow_XB*>::adopt(CarbonWindow_XB::initWithWindowRef_f(window)))
{
}

MovieOrganiser_XB* MovieOrganiser_XB::f_movieOrganiserWithWindowRef(WindowRef window)
{
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(window);
    return organiser ? core::cocoa::autoreleased(new MovieOrganiser_XB(window, organiser)) : nullptr;
}

MovieOrganiser_XB* MovieOrganiser_XB::f_movieOrganiserWithUnderlyingOrganiser(Movie_Organiser_Class__* organiser)
{
    if (!organiser) {
        XBLogError("organiser must not be NULL");
        return nullptr;
    }
    if (!organiser->c_window || Movie_Organiser_of_Window(organiser->c_window) != organiser) {
        XBLogError("organiser has no window");
        return nullptr;
    }
    return f_movieOrganiserWithWindowRef(organiser->c_window);
}

std::vector<MovieOrganiserRow_XB*> MovieOrganiser_XB::p_allRows()
{
    std::vector<MovieOrganiserRow_XB*> rows;
    for (UInt32 row = 0, count = p_numRows(); row < count; ++row)
        rows.push_back(f_rowAtIndex(row));
    return rows;
}

MovieOrganiserRow_XB* MovieOrganiser_XB::f_rowAtIndex(UInt32 row)
{
    return core::cocoa::autoreleased(MovieOrganiserRow_XB::initWithRowIndex_ofOrganiser(row, this));
}

Movie_Organiser_Class__* MovieOrganiser_XB::p_underlyingOrganiser() const
{
    return Movie_Organiser_of_Window(window_->p_underlyingWindowRef()) == organiser_ ? organiser_ : nullptr;
}

UInt32 MovieOrganiser_XB::p_numRows() const
{
    Movie_Organiser_Class__* model = p_underlyingOrganiser();
    return model ? static_cast<UInt32>(model->Nu_Rows()) : 0;
}

bool MovieOrganiser_XB::isEqual(const NSObject* other) const
{
    auto* organiser = dynamic_cast<const MovieOrganiser_XB*>(other);
    return organiser && organiser->organiser_ == organiser_;
}

CFHashCode MovieOrganiser_XB::hash() const
{
    return reinterpret_cast<CFHashCode>(organiser_);
}

CFTypeID MovieOrganiser_XB::typeID() const
{
    return kOrganiserTypeID;
}

// ---- MovieOrganiserRow_XB

MovieOrganiserRow_XB::MovieOrganiserRow_XB(UInt32 row, MovieOrganiser_XB* organiser)
    : organiser_(CFRef<MovieOrganiser_XB*>::retain(organiser)), row_(row)
{
}

MovieOrganiserRow_XB* MovieOrganiserRow_XB::initWithRowIndex_ofOrganiser(UInt32 row, MovieOrganiser_XB* organiser)
{
    return organiser ? new MovieOrganiserRow_XB(row, organiser) : nullptr;
}

ROW_movie_organiser* MovieOrganiserRow_XB::p_underlyingRow() const
{
    return rowOf(organiser_.get(), row_);
}

NSString* MovieOrganiserRow_XB::p_rowTitle() const
{
    if (!p_underlyingRow())
        return nullptr;
    return core::cocoa::autoreleased(organiser_->p_underlyingOrganiser()->Get_Row_Name_cfStr(static_cast<SInt32>(row_) + 1));
}

void MovieOrganiserRow_XB::setP_rowTitle(CFStringRef title)
{
    if (!p_underlyingRow())
        return;
    Movie_Organiser_Class__* model = organiser_->p_underlyingOrganiser();
    model->Set_Row_Name_cf(static_cast<SInt32>(row_) + 1, title);
    model->c_needs_saving = 1;
    model->Draw_All_Instances_In_Row(static_cast<SInt32>(row_) + 1);
}

UInt32 MovieOrganiserRow_XB::p_numInstances() const
{
    ROW_movie_organiser* row = p_underlyingRow();
    return row ? static_cast<UInt32>(row->Nu_Instances()) : 0;
}

SInt32 MovieOrganiserRow_XB::p_rowType() const
{
    ROW_movie_organiser* row = p_underlyingRow();
    return row ? row->c_row_type : 0;
}

std::vector<MovieOrganiserInstance_XB*> MovieOrganiserRow_XB::p_allInstances() const
{
    std::vector<MovieOrganiserInstance_XB*> clips;
    for (UInt32 clip = 0, count = p_numInstances(); clip < count; ++clip)
        clips.push_back(f_instanceAtIndex(clip));
    return clips;
}

MovieOrganiserInstance_XB* MovieOrganiserRow_XB::f_instanceAtIndex(UInt32 clip) const
{
    return core::cocoa::autoreleased(
        MovieOrganiserInstance_XB::initWithInstanceIndex_ofRow_ofOrganiser(clip, row_, organiser_.get()));
}

bool MovieOrganiserRow_XB::p_selected() const
{
    ROW_movie_organiser* row = p_underlyingRow();
    return row && row->selected;
}

void MovieOrganiserRow_XB::setP_selected(bool selected)
{
    ROW_movie_organiser* row = p_underlyingRow();
    if (!row || (row->selected != 0) == selected)
        return;
    row->selected = selected;
    organiser_->p_underlyingOrganiser()->Draw_All_Instances_In_Row(static_cast<SInt32>(row_) + 1);
}

CFTypeID MovieOrganiserRow_XB::typeID() const
{
    return kOrganiserRowTypeID;
}

// ---- MovieOrganiserInstance_XB

MovieOrganiserInstance_XB::MovieOrganiserInstance_XB(UInt32 clip, UInt32 row, MovieOrganiser_XB* organiser)
    : organiser_(CFRef<MovieOrganiser_XB*>::retain(organiser)), row_(row), clip_(clip)
{
}

MovieOrganiserInstance_XB* MovieOrganiserInstance_XB::initWithInstanceIndex_ofRow_ofOrganiser(UInt32 clip, UInt32 row,
                                                                                             MovieOrganiser_XB* organiser)
{
    return organiser ? new MovieOrganiserInstance_XB(clip, row, organiser) : nullptr;
}

INSTANCE_class_Movie_Organiser* MovieOrganiserInstance_XB::clip() const
{
    ROW_movie_organiser* row = rowOf(organiser_.get(), row_);
    return row ? row->Get_Instance(static_cast<SInt32>(clip_) + 1) : nullptr;
}

INSTANCE_class_Movie_Organiser* MovieOrganiserInstance_XB::clipOrLog() const
{
    INSTANCE_class_Movie_Organiser* instance = clip();
    if (!instance)
        XBLogError("can't get underlying INSTANCE_class_Movie_Organiser for instance %i of row %i (indexes start at 1)",
                   static_cast<int>(clip_) + 1, static_cast<int>(row_) + 1);
    return instance;
}

void MovieOrganiserInstance_XB::redraw() const
{
    organiser_->p_underlyingOrganiser()->Draw_All_Instances_In_Row(static_cast<SInt32>(row_) + 1);
}

bool MovieOrganiserInstance_XB::p_selected() const
{
    INSTANCE_class_Movie_Organiser* instance = clip();
    return instance && instance->c_selected;
}

void MovieOrganiserInstance_XB::setP_selected(bool selected)
{
    INSTANCE_class_Movie_Organiser* instance = clip();
    if (!instance || (instance->c_selected != 0) == selected)
        return;
    organiser_->p_underlyingOrganiser()->Set_Instance_Selection(static_cast<SInt32>(row_) + 1, static_cast<SInt32>(clip_) + 1,
                                                                 selected ? 1 : 0);
    redraw();
}

NSString* MovieOrganiserInstance_XB::p_instanceNote() const
{
    INSTANCE_class_Movie_Organiser* instance = clipOrLog();
    if (!instance || !instance->c_intance_free_text_cfStr)
        return nullptr;
    return core::cocoa::autoreleased(CFStringCreateCopy(nullptr, instance->c_intance_free_text_cfStr.get()));
}

MovieOrganiserRow_XB* MovieOrganiserInstance_XB::p_organiserRow() const
{
    return organiser_->f_rowAtIndex(row_);
}

void MovieOrganiserInstance_XB::setP_instanceNote(CFStringRef note)
{
    INSTANCE_class_Movie_Organiser* instance = clipOrLog();
    if (!instance)
        return;
    instance->c_intance_free_text_cfStr =
        note ? CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, note)) : CFRef<CFMutableStringRef>{};
    organiser_->p_underlyingOrganiser()->c_needs_saving = 1;
}

void MovieOrganiserInstance_XB::setP_code(CFStringRef code)
{
    INSTANCE_class_Movie_Organiser* instance = clipOrLog();
    if (!instance || !code)
        return;
    copyCutToFit(code, instance->c_code_name);
    organiser_->p_underlyingOrganiser()->c_needs_saving = 1;
    redraw();
}

UInt32 MovieOrganiserInstance_XB::p_instanceNumber() const
{
    INSTANCE_class_Movie_Organiser* instance = clipOrLog();
    return instance ? static_cast<UInt32>(instance->c_TL_instance_number) : 0;
}

double MovieOrganiserInstance_XB::p_startTime() const
{
    INSTANCE_class_Movie_Organiser* instance = clipOrLog();
    return instance ? instance->c_start_time : 0;
}

double MovieOrganiserInstance_XB::p_endTime() const
{
    INSTANCE_class_Movie_Organiser* instance = clipOrLog();
    return instance ? instance->c_end_time : 0;
}

NSString* MovieOrganiserInstance_XB::p_code() const
{
    INSTANCE_class_Movie_Organiser* instance = clipOrLog();
    if (!instance)
        return nullptr;
    CFMutableStringRef code = nullptr;
    Copy_pStr_to_cfMutableString(instance->c_code_name, &code);
    return code ? core::cocoa::autoreleased(code) : nullptr;
}

UInt32 MovieOrganiserInstance_XB::p_numLabels() const
{
    INSTANCE_class_Movie_Organiser* instance = clipOrLog();
    return instance ? static_cast<UInt32>(instance->Xlabels_index_MvOg.size()) : 0;
}

KQInstanceLabel* MovieOrganiserInstance_XB::f_labelAtIndex(NSUInteger index) const
{
    INSTANCE_class_Movie_Organiser* instance = clipOrLog();
    if (!instance)
        return nullptr;
    if (index >= instance->Xlabels_index_MvOg.size()) {
        XBLogError("Bad index. index = %i, num labels = %i", static_cast<int>(index),
                   static_cast<int>(instance->Xlabels_index_MvOg.size()));
        return nullptr;
    }
    return KQInstanceLabel::labelFromXlabelsClass(instance->Xlabels_index_MvOg[index].get());
}

void MovieOrganiserInstance_XB::f_replaceLabelAtIndex_withLabel(NSUInteger index, const KQInstanceLabel* label)
{
    INSTANCE_class_Movie_Organiser* instance = clipOrLog();
    if (!instance || !label)
        return;
    if (index >= instance->Xlabels_index_MvOg.size()) {
        XBLogError("Bad index. index = %i, num labels = %i", static_cast<int>(index),
                   static_cast<int>(instance->Xlabels_index_MvOg.size()));
        return;
    }
    label->populateXlabelsClass(instance->Xlabels_index_MvOg[index].get());
    organiser_->p_underlyingOrganiser()->c_needs_saving = 1;
    redraw();
}

void MovieOrganiserInstance_XB::f_removeLabelAtIndex(NSUInteger)
{
    XBLogError("this method hasn't been implemented");
}

NSUInteger MovieOrganiserInstance_XB::f_addLabel(const KQInstanceLabel*)
{
    XBLogError("this method hasn't been implemented yet");
    return NSNotFound;
}

CFTypeID MovieOrganiserInstance_XB::typeID() const
{
    return kOrganiserInstanceTypeID;
}
