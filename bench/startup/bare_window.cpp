// The reference of the start-up benchmark: a bare Qt program that shows one window with a menu bar
// of as many menus and items as the program's main menu (9 menus, 406 items).
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

constexpr int kMenus = 9;
constexpr int kItemsPerMenu = 45;

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    auto* bar = new QMenuBar(&window);
    for (int m = 0; m < kMenus; ++m) {
        QMenu* menu = bar->addMenu(QString("Menu %1").arg(m + 1));
        for (int i = 0; i < kItemsPerMenu; ++i)
            menu->addAction(QString("Item %1 of menu %2...").arg(i + 1).arg(m + 1));
    }
    window.resize(640, 480);
    bar->setGeometry(0, 0, window.width(), bar->sizeHint().height());
    window.show();
    return application.exec();
}
