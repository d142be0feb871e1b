// View controllers: an object that owns one view, made on first request. Main thread only.
#pragma once

#include "platform/appkit/responder.h"
#include "platform/appkit/views/view.h"

class NSViewController : public NSResponder {
public:
    NSViewController() = default;
    CFTypeID typeID() const override;

    // The view, loaded first (loadView) when there is none yet; null when loading made none.
    // Not owned by the caller.
    NSView* view();
    bool isViewLoaded() const { return view_.get() != nullptr; }
    // Retained; null lets the view go.
    void setView(NSView* view);
    // Makes the view; an empty view of zero size here.
    virtual void loadView();

private:
    CFRef<NSView*> view_;
};
