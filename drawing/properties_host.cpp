#include "drawing/properties_host.h"

#include "core/text/translation.h"
#include "drawing/drawing_toolbar.h"
#include "drawing/drawing_view.h"
#include "drawing/sketchwork/layer_object.h"
#include "drawing/sketchwork/proto_object.h"

namespace {

constexpr CFTypeID kHostTypeID = 0x4B514948;             // 'KQIH'
constexpr CFTypeID kPaletteInspectorTypeID = 0x4B514950;  // 'KQIP'

// The title of what is selected: several objects, one object's own title, or the drawing.
CFStringRef titleOfSelection(ZBLayerObject* selection)
{
    CFArrayRef members = selection->array();
    if (CFArrayGetCount(members) > 1)
        return KQTranslate(CFSTR("Multiple Objects"), CFSTR("title of drawing inspector"));
    auto* container = dynamic_cast<ZBDataContainer*>(selection->queryInterface(ZBDataContainerRef()));
    if (auto* object = dynamic_cast<ZBProtoObjectInterface*>(container ? container->dataObject() : nullptr))
        return KQVariableTranslate(object->objectTitle());
    return KQTranslate(CFSTR("Drawing inspector"), CFSTR("title of drawing inspector"));
}

}  // namespace

KQDrawingInspectorHost* KQDrawingInspectorHost::newWithDrawingView(KQDrawingView* view, bool currentTimeIsAvailable,
                                                                   bool titlesSelection)
{
    return view ? new KQDrawingInspectorHost(view, currentTimeIsAvailable, titlesSelection) : nullptr;
}

KQDrawingInspectorHost::KQDrawingInspectorHost(KQDrawingView* view, bool currentTimeIsAvailable, bool titlesSelection)
    : view_(CFRef<KQDrawingView*>::retain(view)),
      mode_(CFRef<KQDrawingInspectorMode*>::adopt(new KQDrawingInspectorMode())),
      currentTimeIsAvailable_(currentTimeIsAvailable),
      titlesSelection_(titlesSelection)
{
    mode_->setDelegate(this);
    observeSelection();
}

KQDrawingInspectorHost::~KQDrawingInspectorHost()
{
    NSNotificationCenter::defaultCenter()->removeObserver(selectionObservation_);
    mode_->setDelegate(nullptr);
}

void KQDrawingInspectorHost::observeSelection()
{
    const NSObject* selection = view_->selectionController();
    if (selection == observedSelection_)
        return;
    NSNotificationCenter::defaultCenter()->removeObserver(selectionObservation_);
    observedSelection_ = selection;
    selectionObservation_ = NSNotificationCenter::defaultCenter()->addObserver(
        ZBSelectionDidChangeNotification, selection, [this](const NSNotification&) { selectionDidChange(); });
}

void KQDrawingInspectorHost::selectionDidChange()
{
    observeSelection();
    const auto selection = CFRef<ZBLayerObject*>::adopt(view_->selectionController()->newSelectedObject());
    mode_->setDelegate(this);
    mode_->setDataSource(selection.get());
    if (titlesSelection_)
        mode_->setInspectorTitle(titleOfSelection(selection.get()));
}

KQInspectorMode* KQDrawingInspectorHost::willGainFocusOfInspector(KQInspectorWindow*)
{
    mode_->setDelegate(this);
    return mode_.get();
}

KQDrawing* KQDrawingInspectorHost::drawingForDrawingInspectorDataSourceObjects(KQDrawingInspectorMode*)
{
    return view_->drawing();
}

CFTypeID KQDrawingInspectorHost::typeID() const { return kHostTypeID; }

KQDrawingPaletteInspector* KQDrawingPaletteInspector::sharedPaletteInspector()
{
    static KQDrawingPaletteInspector* shared = new KQDrawingPaletteInspector();
    return shared;
}

KQDrawingPaletteInspector::KQDrawingPaletteInspector()
    : mode_(CFRef<KQDrawingInspectorMode*>::adopt(new KQDrawingInspectorMode()))
{
    KQDrawingToolbarWindowController* palette = KQDrawingToolbarWindowController::sharedDrawingToolbarController();
    palette->setUpdateInspector([mode = mode_.get()](CFStringRef title, ZBFramedObject* settings) {
        mode->setInspectorTitle(title);
        mode->setDataSource(settings);
    });
    palette->updateInspector();
}

KQInspectorMode* KQDrawingPaletteInspector::willGainFocusOfInspector(KQInspectorWindow*)
{
    KQDrawingToolbarWindowController::sharedDrawingToolbarController()->updateInspector();
    return mode_.get();
}

CFTypeID KQDrawingPaletteInspector::typeID() const { return kPaletteInspectorTypeID; }
