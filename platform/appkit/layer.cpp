#include "platform/appkit/layer.h"

#include <algorithm>

namespace {

constexpr CFTypeID kLayerTypeID = 0x43414C59;   // 'CALY'

}  // namespace

CALayer* CALayer::layer() { return new CALayer(); }

CALayer::~CALayer()
{
    for (const CFRef<CALayer*>& sublayer : sublayers_)
        sublayer->superlayer_ = nullptr;
}

CGRect CALayer::frame() const
{
    return {{position_.x - anchorPoint_.x * bounds_.size.width, position_.y - anchorPoint_.y * bounds_.size.height},
            bounds_.size};
}

void CALayer::addSublayer(CALayer* layer)
{
    if (!layer || layer == this)
        return;
    CFRef<CALayer*> kept = CFRef<CALayer*>::retain(layer);
    layer->removeFromSuperlayer();
    layer->superlayer_ = this;
    sublayers_.push_back(std::move(kept));
}

void CALayer::removeFromSuperlayer()
{
    CALayer* parent = superlayer_;
    if (!parent)
        return;
    superlayer_ = nullptr;
    auto& siblings = parent->sublayers_;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(), [this](const CFRef<CALayer*>& l) { return l.get() == this; }));
}

void CALayer::renderInContext(CGContextRef context)
{
    needsDisplay_ = false;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, -bounds_.origin.x, -bounds_.origin.y);
    if (delegate_)
        delegate_->drawLayer_inContext(this, context);
    std::vector<CALayer*> order;
    for (const CFRef<CALayer*>& sublayer : sublayers_)
        if (!sublayer->hidden_)
            order.push_back(sublayer.get());
    std::stable_sort(order.begin(), order.end(), [](const CALayer* a, const CALayer* b) { return a->zPosition_ < b->zPosition_; });
    for (CALayer* sublayer : order) {
        const CGRect placed = sublayer->frame();
        CGContextSaveGState(context);
        CGContextTranslateCTM(context, placed.origin.x, placed.origin.y);
        if (sublayer->geometryFlipped_) {
            CGContextTranslateCTM(context, 0, placed.size.height);
            CGContextScaleCTM(context, 1, -1);
        }
        sublayer->renderInContext(context);
        CGContextRestoreGState(context);
    }
    CGContextRestoreGState(context);
}

CFTypeID CALayer::typeID() const { return kLayerTypeID; }
