#include "platform/appkit/cursor.h"

#include <QGuiApplication>

namespace {

int gHides = 0;

bool haveApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

void NSCursor::hide()
{
    if (!haveApplication())
        return;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    ++gHides;
}

void NSCursor::unhide()
{
    if (!haveApplication() || gHides == 0)
        return;
    QGuiApplication::restoreOverrideCursor();
    --gHides;
}
