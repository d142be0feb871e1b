#include "platform/appkit/path.h"

#include "platform/appkit/path_qt.h"

QPainterPath toQPainterPath(const std::vector<CGPathElement>& path)
{
    QPainterPath painterPath;
    auto at = [](CGPoint point) { return QPointF(point.x, point.y); };
    for (const CGPathElement& element : path) {
        const auto& p = element.points;
        switch (element.type) {
        case kCGPathElementMoveToPoint: painterPath.moveTo(at(p[0])); break;
        case kCGPathElementAddLineToPoint: painterPath.lineTo(at(p[0])); break;
        case kCGPathElementAddQuadCurveToPoint: painterPath.quadTo(at(p[0]), at(p[1])); break;
        case kCGPathElementAddCurveToPoint: painterPath.cubicTo(at(p[0]), at(p[1]), at(p[2])); break;
        case kCGPathElementCloseSubpath: painterPath.closeSubpath(); break;
        }
    }
    return painterPath;
}

bool CGPathElementsContainPoint(const std::vector<CGPathElement>& path, CGPoint point, bool evenOdd)
{
    QPainterPath painterPath = toQPainterPath(path);
    painterPath.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    return painterPath.contains(QPointF(point.x, point.y));
}
