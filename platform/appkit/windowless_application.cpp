#include "platform/appkit/windowless_application.h"

#include <QCoreApplication>

int platform::runWindowlessApplication(int argc, char** argv, const std::function<int()>& body)
{
    QCoreApplication application(argc, argv);
    return body();
}
