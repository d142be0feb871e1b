#include "platform/appkit/views/layer.h"

#include "platform/appkit/color.h"
#include "platform/appkit/graphics_qt.h"

#include <algorithm>

namespace {

constexpr CFTypeID kLayerTypeID = 0x43414C59;   // 'CALY'

}  // namespace

CALayer* CALayer::layer() { return new CALayer(); }

CALayer::~CALayer()
{
    dropCache();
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

void CALayer::setCachesContent(bool caches)
{
    cachesContent_ = caches;
    if (!caches)
        dropCache();
}

void CALayer::dropCache()
{
    CGLayerRelease(cache_);
    cache_ = nullptr;
}

bool CALayer::refreshCache(CGContextRef context, bool flipped)
{
    dropCache();
    cache_ = CGLayerCreateWithContext(context, bounds_.size);
    if (!cache_)
        return false;
    cacheScale_ = CGContextGetDeviceScale(context);
    cacheFlipped_ = flipped;
    CGContextRef drawn = CGLayerGetContext(cache_);
    if (flipped) {
        CGContextTranslateCTM(drawn, 0, bounds_.size.height);
        CGContextScaleCTM(drawn, 1, -1);
    }
    CGContextTranslateCTM(drawn, -bounds_.origin.x, -bounds_.origin.y);
    delegate_->drawLayer_inContext(this, drawn);
    return true;
}

void CALayer::drawContent(CGContextRef context, bool stale)
{
    if (!delegate_)
        return;
    const platform::ContextOrientation orientation = platform::contextOrientation(context);
    if (!cachesContent_ || orientation == platform::ContextOrientation::other) {
        delegate_->drawLayer_inContext(this, context);
        return;
    }
    const bool flipped = orientation == platform::ContextOrientation::flipped;
    const CGSize cached = CGLayerGetSize(cache_);
    const bool fresh = cache_ && !stale && cached.width == bounds_.size.width && cached.height == bounds_.size.height &&
                       cacheScale_ == CGContextGetDeviceScale(context) && cacheFlipped_ == flipped;
    if (fresh || refreshCache(context, flipped))
        CGContextDrawLayerAtPoint(context, bounds_.origin, cache_);
    else
        delegate_->drawLayer_inContext(this, context);
}

void CALayer::renderInContext(CGContextRef context)
{
    const bool stale = needsDisplay_;
    needsDisplay_ = false;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, -bounds_.origin.x, -bounds_.origin.y);
    if (shadowColor_ && shadowOpacity_ > 0) {
        const CGFloat* c = CGColorGetComponents(shadowColor_.get());
        const auto cast = CFRef<CGColorRef>::adopt(
            CGColorCreateGenericRGB(c[0], c[1], c[2], c[3] * std::clamp<CGFloat>(shadowOpacity_, 0, 1)));
        CGContextSetShadowWithColor(context, shadowOffset_, shadowRadius_, cast.get());
    }
    drawContent(context, stale);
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
