#include "platform/appkit/beep.h"

#include <QApplication>

void NSBeep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}
