#include "drawing/properties_mode.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "drawing/properties_appearance_time.h"
#include "drawing/properties_fill_shape_stroke.h"
#include "drawing/properties_geometry_text.h"
#include "drawing/properties_line_endings_text_attributes.h"
#include "drawing/sketchwork/layer_object.h"
#include "movie/full_screen_notices.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/window.h"

namespace {

constexpr CGFloat kListWidth = 250;
constexpr CGFloat kListHeight = 100;
constexpr CGFloat kNoSelectionHeight = 40;

template <typename Section>
Section* addSection(std::vector<CFRef<KQDrawingInspectorSection*>>& sections, Section* section)
{
    sections.push_back(CFRef<KQDrawingInspectorSection*>::adopt(section));
    return section;
}

}  // namespace

// Sections.

KQDrawingInspectorSection::~KQDrawingInspectorSection()
{
    stopObserving(observations_);
}

ZBInterfaceRef KQDrawingInspectorSection::dataSourceProtocol() const
{
    core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
    return nullptr;
}

void KQDrawingInspectorSection::updateView(const NSNotification*)
{
    core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
}

CFStringRef KQDrawingInspectorSection::sectionTitle() const
{
    core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
    return CFSTR("???");
}

void KQDrawingInspectorSection::setDataSource(ZBQueryableObject* dataSource)
{
    if (dataSource == dataSource_.get())
        return;
    stopObserving(observations_);
    dataSource_ = CFRef<ZBQueryableObject*>::retain(dataSource);
    observations_ = observeIndividualObjects(updateNotificationNames(),
                                             [this](const NSNotification& notification) { updateViewDelayed(&notification); });
    updateView(nullptr);
}

void KQDrawingInspectorSection::updateViewDelayed(const NSNotification*)
{
    if (willUpdateView_)
        return;
    willUpdateView_ = true;
    dispatch_async_main([section = CFRef<KQDrawingInspectorSection*>::retain(this)] {
        section->willUpdateView_ = false;
        section->updateView(nullptr);
    });
}

void KQDrawingInspectorSection::eachIndividualDataSourceObject(
    const std::function<void(ZBQueryableObject* object, bool& stop)>& block) const
{
    ZBQueryableObject* source = dataSource_.get();
    if (!source)
        return;
    bool stop = false;
    auto* group = dynamic_cast<ZBLayerObject*>(source);
    if (!group) {
        block(source, stop);
        return;
    }
    CFArrayRef members = group->array();
    for (CFIndex i = 0; i < CFArrayGetCount(members) && !stop; ++i) {
        auto* member = const_cast<ZBQueryableObject*>(
            dynamic_cast<const ZBQueryableObject*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(members, i))));
        if (member)
            block(member, stop);
    }
}

std::vector<NSNotificationCenter::Token> KQDrawingInspectorSection::observeIndividualObjects(
    const std::vector<CFStringRef>& names, const NSNotificationCenter::Callback& callback) const
{
    std::vector<NSNotificationCenter::Token> tokens;
    auto* center = NSNotificationCenter::defaultCenter();
    eachIndividualDataSourceObject([&](ZBQueryableObject* object, bool&) {
        for (CFStringRef name : names)
            tokens.push_back(center->addObserver(name, static_cast<const NSObject*>(object), callback));
    });
    return tokens;
}

void KQDrawingInspectorSection::stopObserving(std::vector<NSNotificationCenter::Token>& tokens)
{
    for (auto token : tokens)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    tokens.clear();
}

void KQDrawingInspectorSection::loadView()
{
    setView(makeView());
    initializeView();
    updateView(nullptr);
}

void KQDrawingInspectorNoSelectionSection::initializeView()
{
    label_->setStringValue(KQVariableTranslate(label_->stringValue()));
}

NSView* KQDrawingInspectorNoSelectionSection::makeView()
{
    auto* view = core::cocoa::autoreleased(new NSView(NSMakeRect(0, 0, kListWidth, kNoSelectionHeight)));
    label_ = NSTextField::labelWithString(CFSTR("No Selection"));
    label_->setAlignment(NSTextAlignmentCenter);
    label_->setFrame(NSMakeRect(0, 12, kListWidth, 17));
    view->addSubview(label_);
    return view;
}

// The mode.

KQDrawingInspectorMode::KQDrawingInspectorMode()
    : inspectorTitle_(CFRef<CFStringRef>::retain(KQTranslate(CFSTR("Drawing Inspector"), nullptr)))
{
    noSelectionSection_ = addSection(sections_, new KQDrawingInspectorNoSelectionSection());
    addSection(sections_, new KQDrawingInspectorTextSection());
    addSection(sections_, new KQDrawingInspectorTextAttributesSection());
    addSection(sections_, new KQDrawingInspectorShapeSection());
    addSection(sections_, new KQDrawingInspectorFillSection());
    addSection(sections_, new KQDrawingInspectorStrokeSection());
    addSection(sections_, new KQDrawingInspectorLineEndingsSection());
    addSection(sections_, new KQDrawingInspectorGeometrySection());
    timeSection_ = addSection(sections_, new KQDrawingInspectorTimeSection());
    timeSection_->setDelegate(this);
    auto* center = NSNotificationCenter::defaultCenter();
    for (CFStringRef name : {KQMovieDidEnterFullScreenNotification, KQMovieDidExitFullScreenNotification})
        observations_.push_back(
            center->addObserver(name, nullptr, [this](const NSNotification& notification) { fullscreenChanged(notification); }));
}

KQDrawingInspectorMode::~KQDrawingInspectorMode()
{
    timeSection_->setDelegate(nullptr);
    for (auto token : observations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    if (listView_)
        listView_->setDelegate(nullptr);
}

void KQDrawingInspectorMode::setInspectorTitle(CFStringRef title)
{
    willChangeValueForKey(this, CFSTR("inspectorTitle"));
    inspectorTitle_ = CFRef<CFStringRef>::adopt(title ? CFStringCreateCopy(kCFAllocatorDefault, title) : nullptr);
    didChangeValueForKey(this, CFSTR("inspectorTitle"));
}

NSInteger KQDrawingInspectorMode::windowLevel() const
{
    return fullScreen_ ? KQFullScreenWindowLevel + 1 : KQInspectorMode::windowLevel();
}

void KQDrawingInspectorMode::fullscreenChanged(const NSNotification& notification)
{
    willChangeValueForKey(this, CFSTR("windowLevel"));
    fullScreen_ = CFEqual(notification.name(), KQMovieDidEnterFullScreenNotification);
    didChangeValueForKey(this, CFSTR("windowLevel"));
}

void KQDrawingInspectorMode::setDataSource(ZBQueryableObject* dataSource)
{
    if (dataSource == dataSource_.get())
        return;
    if (NSWindow* window = view()->window())
        window->makeFirstResponder(nullptr);
    dataSource_ = CFRef<ZBQueryableObject*>::retain(dataSource);
    bool nothingToEdit = true;
    for (const auto& section : sections_) {
        if (ZBInterfaceRef interface = section->dataSourceProtocol()) {
            ZBQueryableObject* answer = dataSource ? dataSource->queryInterface(interface) : nullptr;
            section->setDataSource(answer);
            nothingToEdit = nothingToEdit && !answer;
        } else {
            section->setDataSource(dataSource);
        }
    }
    noSelectionSection_->setShow(nothingToEdit);
    if (viewIsLoaded_)
        showAndHideSections();
}

void KQDrawingInspectorMode::loadView()
{
    listView_ = CFRef<KQCollapsableListView*>::adopt(new KQCollapsableListView(NSMakeRect(0, 0, kListWidth, kListHeight)));
    listView_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    listView_->setDelegate(this);
    for (const auto& section : sections_) {
        const auto collapsable = CFRef<KQCollapsableView*>::adopt(
            new KQCollapsableView(section->sectionTitle(), section->view(), true, false));
        listView_->addCollapsableView(collapsable.get());
    }
    setView(listView_.get());
    viewIsLoaded_ = true;
    showAndHideSections();
}

void KQDrawingInspectorMode::showAndHideSections()
{
    if (!viewIsLoaded_) {
        core::cocoa::assertionFailed("_viewIsLoaded");
        return;
    }
    for (const auto& section : sections_)
        if (KQCollapsableView* collapsable = listView_->collapsableViewWithContentView(section->view()))
            listView_->setHidden_forCollapsableView(!section->wantsToBeShown(), collapsable);
    const NSRect list = listView_->frame();
    NSWindow* window = view()->window();
    if (!window) {
        view()->setFrame(list);
        return;
    }
    const NSRect frame = window->frame();
    const NSRect content = window->contentRectForFrameRect(frame);
    const NSRect wanted = window->frameRectForContentRect(
        NSMakeRect(content.origin.x, content.origin.y + content.size.height - list.size.height, list.size.width,
                   list.size.height));
    window->setFrame_display(NSMakeRect(frame.origin.x, frame.origin.y + frame.size.height - wanted.size.height,
                                        wanted.size.width, wanted.size.height),
                             true);
}

void KQDrawingInspectorMode::collapsableListView_willAnimateFromHeight_toHeight_animations(KQCollapsableListView*,
                                                                                          CGFloat from, CGFloat to,
                                                                                          KQViewAnimations& animations)
{
    if (!viewIsLoaded_)
        return;
    NSWindow* window = view()->window();
    if (!window)
        return;
    NSRect frame = window->frame();
    frame.size.height += to - from;
    frame.origin.y -= to - from;
    animations.push_back(NSViewAnimationStep::forWindow(window, frame));
}

KQDrawing* KQDrawingInspectorMode::drawingForTimeSection(KQDrawingInspectorSection*)
{
    return delegate_ ? delegate_->drawingForDrawingInspectorDataSourceObjects(this) : nullptr;
}

bool KQDrawingInspectorMode::showSetToCurrentTimeButtons()
{
    return delegate_ && delegate_->currentTimeIsAvailable();
}
