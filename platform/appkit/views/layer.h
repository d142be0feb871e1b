// Layers: a tree of rectangles that draw their content on request and are composited, never
// animated (every change shows at once). A layer sits in its superlayer at its frame: the point of
// its bounds at the anchor point (fractions of the size, (0.5, 0.5) at first) lies at its position
// in the superlayer's coordinates. A layer keeps its superlayer's orientation, turned over when its
// own geometry is flipped; a root layer takes the orientation of the context it is rendered into
// (its flag tells callers which one it expects). Its content comes from its delegate (not
// retained). Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"

#include <vector>

class CALayer;

class CALayerDelegate {
public:
    virtual ~CALayerDelegate() = default;
    // Draws the layer's content in its own coordinates (its bounds).
    virtual void drawLayer_inContext(CALayer* layer, CGContextRef context) = 0;
};

class CALayer : public NSObject {
public:
    // A new layer with empty bounds (the caller releases it).
    static CALayer* layer();
    ~CALayer() override;

    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect bounds) { bounds_ = bounds; }
    CGPoint position() const { return position_; }
    void setPosition(CGPoint position) { position_ = position; }
    CGPoint anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(CGPoint anchorPoint) { anchorPoint_ = anchorPoint; }
    // The bounds' size placed in the superlayer as the position and anchor point say.
    CGRect frame() const;
    CGFloat zPosition() const { return zPosition_; }
    void setZPosition(CGFloat zPosition) { zPosition_ = zPosition; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // Whether the layer's content and sublayers are turned over against its superlayer's.
    bool isGeometryFlipped() const { return geometryFlipped_; }
    void setGeometryFlipped(bool flipped) { geometryFlipped_ = flipped; }

    CALayerDelegate* delegate() const { return delegate_; }
    void setDelegate(CALayerDelegate* delegate) { delegate_ = delegate; }

    // The sublayers in the order added; a layer is retained while it is a sublayer.
    const std::vector<CFRef<CALayer*>>& sublayers() const { return sublayers_; }
    CALayer* superlayer() const { return superlayer_; }
    // Moves the layer here from any other superlayer, on top of the others.
    void addSublayer(CALayer* layer);
    void removeFromSuperlayer();

    // The backing scale the content is meant for (1 at first); rendering follows the context's scale.
    CGFloat contentsScale() const { return contentsScale_; }
    void setContentsScale(CGFloat scale) { contentsScale_ = scale; }
    // The shadow that the content and the sublayers cast: none without a colour or at opacity 0.
    // The colour is retained; the opacity (0 to 1) multiplies its alpha.
    CGColorRef shadowColor() const { return shadowColor_.get(); }
    void setShadowColor(CGColorRef color) { shadowColor_ = CFRef<CGColorRef>::retain(color); }
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize offset) { shadowOffset_ = offset; }
    CGFloat shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(CGFloat radius) { shadowRadius_ = radius; }
    float shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(float opacity) { shadowOpacity_ = opacity; }

    // Marks the content as out of date; it is drawn again at the next render.
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }

    // Whether the delegate's content is kept, clipped to the bounds, and stamped at each render
    // until setNeedsDisplay, a new bounds size, or a context of another device scale or orientation
    // asks the delegate again; off at first, when the delegate draws at every render. Content is
    // drawn afresh (uncached) into turned or skewed contexts. Sublayers are never part of it.
    bool cachesContent() const { return cachesContent_; }
    void setCachesContent(bool caches);

    // Draws the layer's content (its bounds at the context's origin), then each visible sublayer
    // (lower z position first, then in order) at its frame, with their own sublayers.
    void renderInContext(CGContextRef context);
    CFTypeID typeID() const override;

private:
    CALayer() = default;
    void drawContent(CGContextRef context, bool stale);
    // Draws the content into a new cache made for the context; false when none can be made.
    bool refreshCache(CGContextRef context, bool flipped);
    void dropCache();

    CGRect bounds_{};
    CGPoint position_{};
    CGPoint anchorPoint_{0.5, 0.5};
    CGFloat zPosition_ = 0;
    bool hidden_ = false;
    bool geometryFlipped_ = false;
    bool needsDisplay_ = false;
    bool cachesContent_ = false;
    CGLayerRef cache_ = nullptr;
    CGFloat cacheScale_ = 0;
    bool cacheFlipped_ = false;
    CGFloat contentsScale_ = 1;
    CFRef<CGColorRef> shadowColor_;
    CGSize shadowOffset_{0, -3};
    CGFloat shadowRadius_ = 3;
    float shadowOpacity_ = 0;
    CALayerDelegate* delegate_ = nullptr;
    CALayer* superlayer_ = nullptr;
    std::vector<CFRef<CALayer*>> sublayers_;
};
