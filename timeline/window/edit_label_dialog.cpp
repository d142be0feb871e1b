#include "timeline/window/edit_label_dialog.h"

#include "spreadsheet/labels_tree.h"
#include "core/error_log.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/events.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/rows_on_screen.h"
#include "ui/dialogs/modal_panel.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <string>

namespace {

constexpr CGFloat kWidth = 400;
constexpr CGFloat kHeight = 132;
constexpr CGFloat kInset = 20;

Edit_Label_Dialog* gCurrent = nullptr;
Modal_Panel_Place gPlace;

NSTextField* addLabel(NSView* parent, CFStringRef text, NSRect frame)
{
    auto* label = new NSTextField(frame);
    label->setStringValue(text);
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    parent->addSubview(label);
    label->release();
    return label;
}

CFRef<CFStringRef> number(SInt32 n)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(n)));
}

}  // namespace

Edit_Label_Dialog* Edit_Label_Dialog::current()
{
    return gCurrent;
}

Edit_Label_Dialog::Edit_Label_Dialog(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 position,
                                     WindowRef label_window)
    : position(position), timeline_(timeline), timeline_window_(timeline.window_ref()), row_(row), instance_(instance),
      label_window_(label_window)
{
    build();
}

Edit_Label_Dialog::~Edit_Label_Dialog()
{
    MODAL_PANEL__Close(window, gPlace);
}

void Edit_Label_Dialog::build()
{
    window = new NSWindow(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskTitled);
    window->setReleasedWhenClosed(false);
    window->setTitle(translatedMessage(CFSTR("Label")).get());
    window->setLevel(NSModalPanelWindowLevel);
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(window, content);
    content->release();

    name_field = new NSTextField(NSMakeRect(kInset, 60, kWidth - 2 * kInset, 24));
    name_field->setTarget(this);
    name_field->setAction(CFSTR("nameEntered:"));
    content->addSubview(name_field);
    name_field->release();
    number_text = addLabel(content, CFSTR(""), NSMakeRect(kWidth - kInset - 40, 92, 40, 20));
    auto* caption = addLabel(content, translatedMessage(CFSTR("Label")).get(), NSMakeRect(0, 92, 10, 20));
    caption->sizeToFit();
    NSRect captionFrame = caption->frame();
    captionFrame.size.width += CGTextMeasure(CFSTR("00"), CGTextStyle{}).width;
    captionFrame.origin.x = number_text->frame().origin.x - 4 - captionFrame.size.width;
    caption->setFrame(captionFrame);

    previous_button = MODAL_PANEL__Add_Button(content, CFSTR("Previous"), CFSTR("previousLabel:"), this, NSMakeRect(kInset, 16, 80, 32));
    next_button = MODAL_PANEL__Add_Button(content, CFSTR("Next"), CFSTR("nextLabel:"), this, NSMakeRect(kInset + 86, 16, 80, 32));
    cancel_button = MODAL_PANEL__Add_Button(content, CFSTR("Cancel"), CFSTR("cancel:"), this, NSMakeRect(kWidth - kInset - 166, 16, 80, 32));
    ok_button = MODAL_PANEL__Add_Button(content, CFSTR("OK"), CFSTR("ok:"), this, NSMakeRect(kWidth - kInset - 80, 16, 80, 32));
    ok_button->setKeyEquivalent(CFSTR("\r"));
    cancel_button->setKeyEquivalent(CFSTR("\x1b"));
}

void Edit_Label_Dialog::showCurrent(bool keep_text_without_path)
{
    CFMutableArrayRef path = nullptr;
    timeline_.XLABEL__Copy_Mutable_Array_AbsPos__805(row_, instance_, position, path);
    const CFRef<CFMutableArrayRef> owned = CFRef<CFMutableArrayRef>::adopt(path);
    if (CFArrayGetCount(path) > 0)
        name_field->setStringValue(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0)));
    else if (!keep_text_without_path)
        name_field->setStringValue(CFSTR(""));
    number_text->setStringValue(number(position).get());
    previous_button->setEnabled(position > 1);
    next_button->setEnabled(position < count);
}

void Edit_Label_Dialog::storeName()
{
    timeline_.XLABEL__Set_Name_AbsPos__CF(row_, instance_, position, name_field->stringValue());
}

void Edit_Label_Dialog::updateLabelsTree()
{
    LABELS_TREE__MASTER_LIST___U_P_D_A_T_E___for_this_Xlabel_abs__903(timeline_window_, row_, instance_, position);
}

void Edit_Label_Dialog::step(SInt32 delta)
{
    storeName();
    updateLabelsTree();
    position = std::clamp(position + delta, SInt32{1}, std::max<SInt32>(count, 1));
    showCurrent(true);
    if (!IsValidWindowPtr(label_window_))
        label_window_ = nullptr;
    if (label_window_)
        Set_XLabels_edit_window_row_label_selection(label_window_, position);
    Draw_TimeLine_CodeWindow_Area(timeline_, 0);
    if (label_window_)
        Scroll_XLabels_Edit_Visible_Row_into_View_as_required(label_window_, position);
    Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect();
}

bool Edit_Label_Dialog::tryToPerform_with(CFStringRef action, NSObject*)
{
    if (!IsValidWindowPtr(timeline_window_)) {
        result_ = kEditLabelCancelled;
        return true;
    }
    if (CFEqual(action, CFSTR("ok:"))) {
        storeName();
        result_ = kEditLabelOK;
    } else if (CFEqual(action, CFSTR("nameEntered:"))) {
        // Return or Enter in the name field is the default item; leaving the field is not.
        if (MODAL_PANEL__Entered_by_Return()) {
            storeName();
            result_ = kEditLabelOK;
        }
    } else if (CFEqual(action, CFSTR("cancel:"))) {
        result_ = kEditLabelCancelled;
    } else if (CFEqual(action, CFSTR("nextLabel:"))) {
        step(1);
    } else if (CFEqual(action, CFSTR("previousLabel:"))) {
        step(-1);
    } else {
        return false;
    }
    return true;
}

SInt32 Edit_Label_Dialog::run()
{
    count = timeline_.Get_Total_Number_of_Xlabels_In_Instance(row_, instance_);
    showCurrent(false);
    Edit_Label_Dialog* outer = gCurrent;
    gCurrent = this;
    MODAL_PANEL__Run(window, name_field, gPlace, timeline_window_, result_, kEditLabelCancelled);
    gCurrent = outer;
    if (result_ == kEditLabelOK && IsValidWindowPtr(timeline_window_))
        updateLabelsTree();
    return result_;
}

SInt32 Do_Edit_label_Dialog(WindowRef window, SInt32 row, SInt32 instance, SInt32 position, WindowRef label_window)
{
    if (!window || row < 1 || instance < 1 || position < 1)
        return 0;
    if (windowType_F(window) != TIMELINE_WINDOW) {
        Bug(CFSTR("Do_Edit_label_Dialog: not a timeline window"));
        return -1;
    }
    Time_Line__* timeline = Class_TiLi(window);
    if (!timeline || row > timeline->Number_Code_Rows())
        return 0;
    MOVIE__Stop_All_Movies();
    timeline->UNDO__Turn_Off_All_Undo_VISIBLE_XLabels_flags_otherwise_permanently_undo();
    timeline->Permanently_Delete_Invisible_XLabels_in_Window();
    Edit_Label_Dialog dialog(*timeline, row, instance, position, label_window);
    const SInt32 result = dialog.run();
    Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect();
    return result;
}
