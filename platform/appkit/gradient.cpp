#include "platform/appkit/gradient.h"

#include "platform/appkit/color_qt.h"
#include "platform/appkit/graphics_qt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

NSGradient::NSGradient(NSColor* start, NSColor* end) : NSGradient(std::vector<std::pair<NSColor*, CGFloat>>{{start, 0}, {end, 1}}) {}

NSGradient::NSGradient(const std::vector<std::pair<NSColor*, CGFloat>>& stops)
{
    for (const auto& [color, location] : stops) {
        if (!color)
            continue;
        color->retain();
        stops_.emplace_back(color, std::clamp<CGFloat>(location, 0, 1));
    }
}

NSGradient::~NSGradient()
{
    for (const auto& stop : stops_)
        stop.first->release();
}

CFTypeID NSGradient::typeID() const
{
    return 0x47524144;   // 'GRAD'
}

void NSGradient::drawInRect_angle(NSRect rect, CGFloat angle) const
{
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    if (!current || stops_.empty())
        return;
    CGContextRef context = current->CGContext();
    // The axis through the centre, long enough that the end stops touch the rectangle's corners.
    const double radians = angle * std::numbers::pi / 180;
    const double dx = std::cos(radians);
    const double dy = std::sin(radians);
    const double half = (std::abs(dx) * rect.size.width + std::abs(dy) * rect.size.height) / 2;
    const QPointF centre(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    const QTransform toTarget = platform::userToTargetTransform(context);
    const QPointF from = toTarget.map(centre - QPointF(dx, dy) * half);
    const QPointF to = toTarget.map(centre + QPointF(dx, dy) * half);
    QLinearGradient gradient(from, to);
    for (const auto& [color, location] : stops_)
        gradient.setColorAt(location, platform::toQColor(color));
    platform::drawInTargetRect(context, rect, [&](QPainter& painter, const QRectF& box) { painter.fillRect(box, gradient); });
}
