#include "platform/appkit/services/beep.h"

#include <QApplication>

void NSBeep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}
