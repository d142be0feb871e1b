#include "platform/cf/uuid.h"

#include <QUuid>

CFStringRef CFUUIDCreateRandomString()
{
    const QByteArray text = QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
    return CFStringCreateWithUTF8(text.toStdString());
}
