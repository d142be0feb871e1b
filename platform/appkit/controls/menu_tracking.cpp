#include "platform/appkit/controls/menu_tracking.h"

#include <QApplication>
#include <QMenu>

bool platform::isMenuOpen()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}
