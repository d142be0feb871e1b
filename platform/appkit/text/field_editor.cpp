#include "platform/appkit/text/field_editor.h"

#include "platform/appkit/views/view_widget_qt.h"
#include "platform/cf/string_qt.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

class FieldEditorLine final : public QLineEdit {
public:
    FieldEditorLine(NSFieldEditor* field, QWidget* parent) : QLineEdit(parent), field_(field) {}

    // The keyboard left for another window: the window keeps the field as its first responder,
    // and the typing goes on once the window has the keyboard again.
    bool isLeavingWithItsWindow() const { return leavingWithWindow_; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            field_->cancelOperation();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        const QScopedValueRollback leaving(leavingWithWindow_, event->reason() == Qt::ActiveWindowFocusReason);
        QLineEdit::focusOutEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        platform::takeFocus(field_);
    }

private:
    NSFieldEditor* field_;
    bool leavingWithWindow_ = false;
};

}  // namespace

QWidget* NSFieldEditor::makeWidget_(QWidget* parent)
{
    auto* edit = new FieldEditorLine(this, parent);
    edit->setFrame(false);
    edit->setText(platform::toQString(stringValue()));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) {
        takeStringValue_(CFRef<CFStringRef>::adopt(platform::newCFString(text)).get());
        textDidChange();
    });
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, edit] {
        if (!edit->isLeavingWithItsWindow())
            textDidEndEditing();
    });
    return edit;
}
