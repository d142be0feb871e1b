// The heart-rate bands window: after a heart-rate import it proposes five bands from the lowest to
// the highest rate of the row's labels ("<rate>", "Heartrate"), lets the analyst edit them (name,
// minimum, maximum, colour as #RRGGBB) or add more, and on OK makes one row per band ("<row>
// <band>") whose instances cover the runs of consecutive samples inside the band; the source row
// then goes to the undo area unless kept. The timeline is reached through its window on every
// use, never held. Main thread only.
#pragma once

#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/toolbox/quickdraw.h"
#include "ui/windows/window_bases.h"

#include <string>
#include <vector>

class Time_Line__;

struct HeartRateBand {
    std::string name;
    double minimum = 0;
    double maximum = 0;
    RGBColor colour{};
};

class Timeline_row_transformation : public KQWindowController, public NSTableViewDataSource, public NSTableViewDelegate {
public:
    // Shows a new window for the row of that unique id.
    static Timeline_row_transformation* transform_Row_in_Timeline(ConstStr255Param rowID, Time_Line__& timeline);

    Timeline_row_transformation(ConstStr255Param rowID, Time_Line__& timeline);
    ~Timeline_row_transformation() override;

    void loadWindow() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // Over every instance of the source row and its heart-rate labels; -1 and -1 without one.
    void get_Minimum_And_Maximum_Values();
    void generate_Values();
    void Add_Row_To_Table();
    // The rows of the bands; false when an instance could not be read (the window stays open).
    bool OK_Button();
    void Cancel_Button();

    long highestValue = -1;
    long lowestValue = -1;
    bool keep_Source_Row = false;
    std::vector<HeartRateBand> bands;

    NSInteger numberOfRowsInTableView(NSTableView* tableView) override;
    CFTypeRef tableView_objectValueForTableColumn_row(NSTableView* tableView, NSTableColumn* column,
                                                     NSInteger row) override;
    void tableView_setObjectValue_forTableColumn_row(NSTableView* tableView, CFTypeRef value, NSTableColumn* column,
                                                    NSInteger row) override;
    bool tableView_shouldEditTableColumn_row(NSTableView* tableView, NSTableColumn* column, NSInteger row) override;

private:
    Time_Line__* timeline() const;
    std::vector<HeartRateBand> proposedBands() const;

    WindowRef timelineWindow_;
    Str255 timeline_Row_To_Change_ID{};
    NSTableView* table_ = nullptr;
    NSButton* keepBox_ = nullptr;
    CFRef<CFStringRef> shownValue_;
};
