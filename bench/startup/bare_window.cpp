// The reference of the start-up benchmark: a bare Qt program that shows one window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    return application.exec();
}
