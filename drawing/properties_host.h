// The drawing inspector of a host of a drawing view (a drawing window, a drawing over a movie):
// one inspector mode whose data source follows the view's selection (a group proxy over the
// selected objects), offered to the shared inspector window as the host's focus owner. The tool
// palette's inspector shows the current tool's settings in a mode of its own.
// Main thread only.
#pragma once

#include "drawing/properties_mode.h"

class KQDrawingView;

class KQDrawingInspectorHost : public NSObject, public KQInspectorFocusOwner, public KQDrawingInspectorModeDelegate {
public:
    // Follows the view's selection (the view is retained). With titlesSelection the mode's title
    // names what is selected; currentTimeIsAvailable tells whether the host plays a movie. The
    // caller releases it.
    static KQDrawingInspectorHost* newWithDrawingView(KQDrawingView* view, bool currentTimeIsAvailable, bool titlesSelection);
    ~KQDrawingInspectorHost() override;

    KQDrawingInspectorMode* inspectorMode() const { return mode_.get(); }
    // The mode takes the selection; the title is "Multiple Objects" for several objects, else the
    // title of the selected object, else "Drawing inspector".
    void selectionDidChange();

    KQInspectorMode* willGainFocusOfInspector(KQInspectorWindow* inspector) override;
    KQDrawing* drawingForDrawingInspectorDataSourceObjects(KQDrawingInspectorMode* mode) override;
    bool currentTimeIsAvailable() override { return currentTimeIsAvailable_; }
    CFTypeID typeID() const override;

private:
    KQDrawingInspectorHost(KQDrawingView* view, bool currentTimeIsAvailable, bool titlesSelection);
    void observeSelection();

    CFRef<KQDrawingView*> view_;
    CFRef<KQDrawingInspectorMode*> mode_;
    const NSObject* observedSelection_ = nullptr;
    NSNotificationCenter::Token selectionObservation_ = 0;
    bool currentTimeIsAvailable_;
    bool titlesSelection_;
};

// The tool palette's inspector: its mode shows the current tool's title and settings.
class KQDrawingPaletteInspector : public NSObject, public KQInspectorFocusOwner {
public:
    // Made on first use with the shared palette, which it follows from then on.
    static KQDrawingPaletteInspector* sharedPaletteInspector();
    KQDrawingInspectorMode* inspectorMode() const { return mode_.get(); }
    KQInspectorMode* willGainFocusOfInspector(KQInspectorWindow* inspector) override;
    CFTypeID typeID() const override;

private:
    KQDrawingPaletteInspector();

    CFRef<KQDrawingInspectorMode*> mode_;
};
