// The drawing inspector: the inspector mode that edits what is selected in a drawing (drawing
// objects, the drawing's background) or the default style of the current drawing tool. Its view
// is a list of collapsable sections; each section edits one interface of the drawing library, and
// shows only while its data source offers that interface. With several objects selected the data
// source is a group proxy: the sections show the last object's values and a change reaches all of
// them. Sections change objects only through the user setters of the library, which record their
// own undo steps and post the change notifications that refresh the sections (at most once per
// turn of the main loop). Main thread only.
#pragma once

#include "drawing/sketchwork/interfaces.h"
#include "platform/appkit/services/notification_center.h"
#include "ui/controls/collapsable_views.h"
#include "ui/windows/info_panel_modes.h"

#include <functional>
#include <vector>

class KQDrawing;
class KQDrawingInspectorMode;
class KQDrawingInspectorNoSelectionSection;
class KQDrawingInspectorTimeSection;
class NSTextField;

// The level of a movie's full-screen window.
inline constexpr NSInteger KQFullScreenWindowLevel = NSScreenSaverWindowLevel;

// The owner of a mode: the drawing window, the drawing overlay over a movie or the tool palette.
class KQDrawingInspectorModeDelegate {
public:
    virtual ~KQDrawingInspectorModeDelegate() = default;
    // The drawing that holds the edited objects; not owned by the caller.
    virtual KQDrawing* drawingForDrawingInspectorDataSourceObjects(KQDrawingInspectorMode* mode) = 0;
    // Whether the owner has a current movie time.
    virtual bool currentTimeIsAvailable() = 0;
};

class KQDrawingInspectorSection;

class KQDrawingInspectorTimeSectionDelegate {
public:
    virtual ~KQDrawingInspectorTimeSectionDelegate() = default;
    virtual KQDrawing* drawingForTimeSection(KQDrawingInspectorSection* section) = 0;
    virtual bool showSetToCurrentTimeButtons() = 0;
};

// One section: a view controller whose view is built from its interface description.
class KQDrawingInspectorSection : public NSViewController {
public:
    ~KQDrawingInspectorSection() override;

    // The interface the section edits; null for a section that takes the whole data source. The
    // base reports an assertion failure and answers null.
    virtual ZBInterfaceRef dataSourceProtocol() const;
    // The notifications of the data source's objects after which the section refreshes.
    virtual std::vector<CFStringRef> updateNotificationNames() const { return {}; }
    // Refreshes the controls from the data source (notification may be null). The base reports an
    // assertion failure.
    virtual void updateView(const NSNotification* notification);
    // One-time preparation of the loaded controls.
    virtual void initializeView() {}
    // The title of the section's collapsable view; the base reports and answers "???".
    virtual CFStringRef sectionTitle() const;
    virtual bool wantsToBeShown() const { return dataSource() != nullptr; }
    // The name of the section's interface description.
    virtual CFStringRef interfaceDescription() const = 0;

    // Retained; null when none. Observes the update notifications of each individual object.
    virtual void setDataSource(ZBQueryableObject* dataSource);
    ZBQueryableObject* dataSource() const { return dataSource_.get(); }
    // Schedules one refresh on the main queue unless one is pending.
    void updateViewDelayed(const NSNotification* notification);
    bool willUpdateView() const { return willUpdateView_; }
    // The data source itself, or each object of a group proxy in order, until stop is set.
    void eachIndividualDataSourceObject(const std::function<void(ZBQueryableObject* object, bool& stop)>& block) const;
    // Builds the view, prepares it and refreshes it once.
    void loadView() override;

protected:
    // The controls of the interface description, in a view of the section's width.
    virtual NSView* makeView() = 0;
    // Observes the notifications from each individual object until the data source changes.
    std::vector<NSNotificationCenter::Token> observeIndividualObjects(const std::vector<CFStringRef>& names,
                                                                      const NSNotificationCenter::Callback& callback) const;
    static void stopObserving(std::vector<NSNotificationCenter::Token>& tokens);

private:
    CFRef<ZBQueryableObject*> dataSource_;
    std::vector<NSNotificationCenter::Token> observations_;
    bool willUpdateView_ = false;
};

// Shown exactly when no section with an interface found one in the data source.
class KQDrawingInspectorNoSelectionSection : public KQDrawingInspectorSection {
public:
    ZBInterfaceRef dataSourceProtocol() const override { return nullptr; }
    void updateView(const NSNotification*) override {}
    void initializeView() override;
    CFStringRef sectionTitle() const override { return nullptr; }
    bool wantsToBeShown() const override { return show_; }
    CFStringRef interfaceDescription() const override { return CFSTR("drawing-inspector-noselection"); }

    bool show() const { return show_; }
    void setShow(bool show) { show_ = show; }
    NSTextField* label() const { return label_; }

protected:
    NSView* makeView() override;

private:
    bool show_ = true;
    NSTextField* label_ = nullptr;
};

class KQDrawingInspectorMode : public KQInspectorMode,
                               public KQCollapsableListViewDelegate,
                               public KQDrawingInspectorTimeSectionDelegate {
public:
    // The nine sections and the translated title "Drawing Inspector"; the view is made later. The
    // creator holds one reference.
    KQDrawingInspectorMode();
    ~KQDrawingInspectorMode() override;

    KQDrawingInspectorModeDelegate* delegate() const { return delegate_; }
    void setDelegate(KQDrawingInspectorModeDelegate* delegate) { delegate_ = delegate; }
    // What the inspector edits: null, a visual object, a group proxy of several, the background
    // proxy or a tool's model object. Retained. Setting it ends editing in a field first, gives
    // each section the data source's interface object and shows the sections that want it.
    void setDataSource(ZBQueryableObject* dataSource);
    ZBQueryableObject* dataSource() const { return dataSource_.get(); }

    NSString* inspectorTitle() const override { return const_cast<NSString*>(inspectorTitle_.get()); }
    // Announced as a change of "inspectorTitle".
    void setInspectorTitle(CFStringRef title);
    bool isResizable() const override { return false; }
    // One above the full-screen window's level while a movie plays in full screen.
    NSInteger windowLevel() const override;

    const std::vector<CFRef<KQDrawingInspectorSection*>>& sections() const { return sections_; }
    KQDrawingInspectorNoSelectionSection* noSelectionSection() const { return noSelectionSection_; }
    KQDrawingInspectorTimeSection* timeSection() const { return timeSection_; }
    KQCollapsableListView* listView() const { return listView_.get(); }
    bool viewIsLoaded() const { return viewIsLoaded_; }

    void loadView() override;
    // Hides the sections that do not want to be shown and fits the window to the list, keeping its
    // top-left corner.
    void showAndHideSections();
    void fullscreenChanged(const NSNotification& notification);

    void collapsableListView_willAnimateFromHeight_toHeight_animations(KQCollapsableListView* list, CGFloat from,
                                                                      CGFloat to, KQViewAnimations& animations) override;
    KQDrawing* drawingForTimeSection(KQDrawingInspectorSection* section) override;
    bool showSetToCurrentTimeButtons() override;

private:
    KQDrawingInspectorModeDelegate* delegate_ = nullptr;
    CFRef<ZBQueryableObject*> dataSource_;
    CFRef<KQCollapsableListView*> listView_;
    std::vector<CFRef<KQDrawingInspectorSection*>> sections_;
    KQDrawingInspectorNoSelectionSection* noSelectionSection_ = nullptr;
    KQDrawingInspectorTimeSection* timeSection_ = nullptr;
    CFRef<CFStringRef> inspectorTitle_;
    bool viewIsLoaded_ = false;
    bool fullScreen_ = false;
    std::vector<NSNotificationCenter::Token> observations_;
};
