// The application's style draws the desktop style's standard icons, pixel for pixel, at each size
// and device pixel ratio asked, though it makes them only when first drawn.
#include "platform/appkit/application.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

TEST(StandardIcons, DrawTheDesktopStylesPictures)
{
    NSApplication::sharedApplication();
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    QStyle* desktop = style->baseStyle();
    const QStyle::StandardPixmap icons[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                            QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_MessageBoxWarning,
                                            QStyle::SP_DialogCloseButton, QStyle::SP_FileIcon, QStyle::SP_LineEditClearButton};
    for (const QStyle::StandardPixmap which : icons) {
        const QIcon ours = style->standardIcon(which);
        const QIcon theirs = desktop->standardIcon(which);
        ASSERT_FALSE(ours.isNull()) << which;
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << which;
        for (const int side : {16, 32}) {
            for (const qreal ratio : {1.0, 2.0}) {
                const QImage drawn = ours.pixmap(QSize(side, side), ratio).toImage();
                EXPECT_FALSE(drawn.isNull()) << which;
                EXPECT_EQ(drawn, theirs.pixmap(QSize(side, side), ratio).toImage()) << which << " at " << side << " × " << ratio;
            }
        }
        // Painted into a rectangle, as a button paints its icon.
        QImage expected(24, 24, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QImage paintedByIcon = expected;
        QPainter onExpected(&expected);
        theirs.paint(&onExpected, QRect(0, 0, 24, 24));
        onExpected.end();
        QPainter onOurs(&paintedByIcon);
        ours.paint(&onOurs, QRect(0, 0, 24, 24));
        onOurs.end();
        EXPECT_EQ(paintedByIcon, expected) << which;
    }
}

}  // namespace
