// The toolbar's customisation palette on the toolkit's dialog: one check box per allowed item.
#include "platform/appkit/controls/toolbar.h"

#include "platform/cf/string_qt.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

QString paletteTitleOf(const NSToolbarItem* item)
{
    const QString palette = platform::toQString(item->paletteLabel());
    return palette.isEmpty() ? platform::toQString(item->label()) : palette;
}

}  // namespace

void NSToolbar::runCustomizationPalette()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Customize Toolbar"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    std::vector<NSToolbarItem*> listed;
    for (const CFRef<NSToolbarItem*>& item : items_) {
        CFStringRef identifier = item->itemIdentifier();
        const QString title = paletteTitleOf(item.get());
        if (!isAllowed(identifier) || title.isEmpty())
            continue;
        auto* row = new QListWidgetItem(title, list);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(isHiddenByUser(identifier) ? Qt::Unchecked : Qt::Checked);
        listed.push_back(item.get());
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    hiddenByUser_.clear();
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Unchecked)
            hiddenByUser_.push_back(CFStringCopyOrEmpty(listed[static_cast<size_t>(i)]->itemIdentifier()));
    }
    itemsChanged_();
}
