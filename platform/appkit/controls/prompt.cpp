// The prompt service: the toolkit's modal message box for the program, the scripted double for tests.
#include "platform/appkit/controls/prompt.h"

#include "platform/appkit/application.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image_qt.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/package_folders.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events_qt.h"
#include "platform/cf/string.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>

namespace platform {

namespace {

std::vector<std::string>& packageFolderExtensions()
{
    static std::vector<std::string> extensions;
    return extensions;
}

}  // namespace

void setPackageFolderExtensions(std::vector<std::string> extensions)
{
    packageFolderExtensions() = std::move(extensions);
}

bool isPackageFolderPath(const std::string& path)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    const std::vector<std::string>& extensions = packageFolderExtensions();
    return std::find(extensions.begin(), extensions.end(), name.substr(dot + 1)) != extensions.end();
}

namespace {

constexpr std::size_t kMaxButtons = 3;
constexpr int kTextFieldCharacters = 36;   // the width of an accessory text field

// As on the platform: the warning and informational styles show the same plain icon; only the
// critical style shows the caution icon.
QMessageBox::Icon iconOf(AlertStyle style)
{
    return style == AlertStyle::critical ? QMessageBox::Warning : QMessageBox::Information;
}

std::vector<std::string> shownButtons(const Alert& alert)
{
    if (alert.buttons.empty())
        return {"OK"};
    const std::size_t count = std::min(alert.buttons.size(), kMaxButtons);
    return {alert.buttons.begin(), alert.buttons.begin() + static_cast<std::ptrdiff_t>(count)};
}

int answerWithoutButton(const std::vector<std::string>& buttons)
{
    const auto cancel = std::find(buttons.begin(), buttons.end(), "Cancel");
    return static_cast<int>((cancel != buttons.end() ? cancel : buttons.end() - 1) - buttons.begin());
}

// While the application ends nobody answers: a prompt is not shown and gets the answer of one
// closed unanswered, as those open when it began ending do.
bool nobodyAnswers()
{
    return NSApp && NSApp->isEnding();
}

QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

bool anotherWindowStaysOnTop(const QWidget& prompt)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&prompt](const QWidget* window) {
        return window != &prompt && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

// A prompt comes in front of the window that asked it: it belongs to the key window (the window
// manager keeps it above that window), and stays on top while a floating panel does, whose level
// would otherwise keep the panel in front of the prompt.
void placeInFrontOfAsker(QWidget& prompt)
{
    prompt.setWindowFlag(Qt::WindowStaysOnTopHint, anotherWindowStaysOnTop(prompt));
    const QWidget* asker = hostWidgetOf(NSWindow::keyWindow());
    if (!asker)
        asker = QApplication::activeWindow();
    if (!asker || !asker->windowHandle())
        return;
    prompt.winId();
    prompt.windowHandle()->setTransientParent(asker->windowHandle());
}

// The accessory view's controls as widgets: a form of labelled rows. The values are read back
// with values().
class AccessoryWidget : public QWidget {
public:
    AccessoryWidget(const AccessoryView& view, QWidget* parent) : QWidget(parent), view_(BoundedAccessory(view))
    {
        setObjectName("accessory");
        auto* form = new QFormLayout(this);
        for (std::size_t i = 0; i < view_.size(); ++i)
            addRow(*form, i);
        updateEnabled();
    }

    AccessoryView values() const { return view_; }
    // The control (from 1) whose widget holds the global point; 0 for none.
    int controlAt(const QPoint& global) const
    {
        for (std::size_t i = 0; i < widgets_.size(); ++i)
            if (widgets_[i]->isVisible() && widgets_[i]->rect().contains(widgets_[i]->mapFromGlobal(global)))
                return static_cast<int>(i + 1);
        return 0;
    }
    // Called with the control's index whenever a choice changes.
    void setOnChoose(std::function<void(std::size_t)> onChoose) { onChoose_ = std::move(onChoose); }

private:
    void addRow(QFormLayout& form, std::size_t index)
    {
        AccessoryControl& control = view_[index];
        QWidget* widget = nullptr;
        switch (control.kind) {
        case AccessoryControl::Kind::popUp: {
            auto* popUp = new QComboBox(this);
            for (const std::string& item : control.items)
                popUp->addItem(qText(item));
            popUp->setCurrentIndex(control.choice);
            connect(popUp, &QComboBox::currentIndexChanged, this, [this, index](int chosen) { choose(index, chosen); });
            widget = popUp;
            break;
        }
        case AccessoryControl::Kind::radioGroup: {
            widget = new QWidget(this);
            auto* row = new QHBoxLayout(widget);
            row->setContentsMargins(0, 0, 0, 0);
            auto* group = new QButtonGroup(widget);
            for (std::size_t item = 0; item < control.items.size(); ++item) {
                auto* radio = new QRadioButton(qText(control.items[item]), widget);
                radio->setChecked(static_cast<int>(item) == control.choice);
                group->addButton(radio, static_cast<int>(item));
                row->addWidget(radio);
            }
            connect(group, &QButtonGroup::idClicked, this, [this, index](int chosen) { choose(index, chosen); });
            break;
        }
        case AccessoryControl::Kind::checkBox: {
            auto* box = new QCheckBox(qText(control.label), this);
            box->setChecked(control.choice != 0);
            connect(box, &QCheckBox::toggled, this, [this, index](bool ticked) { choose(index, ticked ? 1 : 0); });
            widgets_.push_back(box);
            form.addRow(QString(), box);
            return;
        }
        case AccessoryControl::Kind::button: {
            auto* button = new QPushButton(qText(control.label), this);
            connect(button, &QPushButton::clicked, this, [action = control.action] {
                if (action)
                    action();
            });
            widgets_.push_back(button);
            form.addRow(QString(), button);
            return;
        }
        case AccessoryControl::Kind::note: {
            auto* note = new QLabel(qText(control.text), this);
            note->setObjectName("note");
            note->setWordWrap(true);
            widget = note;
            break;
        }
        case AccessoryControl::Kind::textField: {
            auto* field = new QLineEdit(qText(control.text), this);
            field->setMinimumWidth(field->fontMetrics().averageCharWidth() * kTextFieldCharacters);
            connect(field, &QLineEdit::textEdited, this, [this, index, field](const QString& typed) { edit(index, field, typed); });
            widget = field;
            break;
        }
        }
        widgets_.push_back(widget);
        form.addRow(qText(control.label), widget);
    }

    void choose(std::size_t index, int chosen)
    {
        view_[index].choice = chosen;
        updateEnabled();
        if (onChoose_)
            onChoose_(index);
    }

    // Text beyond the field's limit is cut back at once, with a beep.
    void edit(std::size_t index, QLineEdit* field, const QString& typed)
    {
        AccessoryControl& control = view_[index];
        control.text = typed.toStdString();
        if (control.maxBytes == 0 || control.text.size() <= control.maxBytes)
            return;
        control.text = Utf8Prefix(control.text, control.maxBytes);
        field->setText(qText(control.text));
        QApplication::beep();
    }

    void updateEnabled()
    {
        for (std::size_t i = 0; i < view_.size(); ++i)
            widgets_[i]->setEnabled(view_[i].enabledIn(view_));
    }

    AccessoryView view_;
    std::vector<QWidget*> widgets_;
    std::function<void(std::size_t)> onChoose_;
};

// Puts the accessory view below the file dialog's own rows; null for an empty view.
AccessoryWidget* addAccessory(QFileDialog& dialog, const AccessoryView& view)
{
    if (view.empty())
        return nullptr;
    auto* widget = new AccessoryWidget(view, &dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(widget, grid->rowCount(), 0, 1, grid->columnCount());
    return widget;
}

// The custom area of a panel with an event procedure, below the dialog's own rows: it tells the
// procedure what PanelCallback names and shows what the procedure draws into the area's image.
class CustomAreaWidget : public QLabel {
public:
    CustomAreaWidget(QFileDialog& dialog, PanelEventProc procedure, const AccessoryWidget* accessory)
        : QLabel(&dialog), dialog_(dialog), procedure_(std::move(procedure)), accessory_(accessory)
    {
        setObjectName("customArea");
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        PanelCallback customise = callback(PanelCallback::customise);
        procedure_(customise);
        area_ = {customise.areaTop, customise.areaLeft, std::max(customise.areaBottom, 0), std::max(customise.areaRight, 0)};
        setFixedHeight(area_.bottom);
        setMinimumWidth(area_.right);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(&dialog, &QFileDialog::directoryEntered, this, [this] { send(PanelCallback::newLocation); });
        connect(&dialog, &QFileDialog::currentChanged, this, [this] { send(PanelCallback::selection); });
        auto* everySecond = new QTimer(this);
        connect(everySecond, &QTimer::timeout, this, [this] { send(PanelCallback::event); });
        everySecond->start(1000);
        dialog.installEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~CustomAreaWidget() override
    {
        if (context_)
            CGContextRelease(context_);
    }

    // An accessory pop-up or radio group was chosen in.
    void formatChosen(std::size_t control)
    {
        const AccessoryView values = accessory_ ? accessory_->values() : AccessoryView{};
        if (control >= values.size() || (values[control].kind != AccessoryControl::Kind::popUp &&
                                         values[control].kind != AccessoryControl::Kind::radioGroup))
            return;
        send(PanelCallback::formatChoice, PanelCallback::none, static_cast<int>(control));
    }
    // Hides the extension of the name field when the procedure asks so at start.
    void setExtension(const std::string* extension) { extension_ = extension; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show && !started_) {
            started_ = true;
            QTimer::singleShot(0, this, [this] { send(PanelCallback::start); });
        } else if (watched == &dialog_ && event->type() == QEvent::WindowActivate && started_) {
            send(PanelCallback::event, PanelCallback::update);
        } else if (event->type() == QEvent::MouseButtonRelease && started_) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == &dialog_) {
                const auto* release = static_cast<QMouseEvent*>(event);
                mouse_ = release->globalPosition().toPoint();
                modifiers_ = static_cast<UInt16>(carbonModifiersOf(release->modifiers()));
                send(PanelCallback::event, PanelCallback::mouseUp);
            }
        }
        return QLabel::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        if (area_.right != width()) {
            area_.right = width();
            send(PanelCallback::adjustArea);
        }
    }

private:
    struct Area {
        int top, left, bottom, right;
    };

    PanelCallback callback(PanelCallback::Message message) const
    {
        PanelCallback made;
        made.message = message;
        made.frontWindow = dialog_.isActiveWindow();
        made.folder = dialog_.directory().absolutePath().toStdString();
        made.accessory = accessory_ ? accessory_->values() : AccessoryView{};
        const QPoint pointer = QCursor::pos();
        made.controlUnderMouse = accessory_ ? accessory_->controlAt(pointer) : 0;
        made.x = pointer.x();
        made.y = pointer.y();
        return made;
    }

    void send(PanelCallback::Message message, PanelCallback::Event what = PanelCallback::none, int chosen = -1)
    {
        PanelCallback call = callback(message);
        call.what = what;
        call.when = static_cast<UInt32>(QDateTime::currentMSecsSinceEpoch() * 60 / 1000);
        if (what == PanelCallback::mouseUp) {
            call.x = mouse_.x();
            call.y = mouse_.y();
            call.modifiers = modifiers_;
        }
        call.chosenControl = chosen;
        call.areaTop = area_.top;
        call.areaLeft = area_.left;
        call.areaBottom = area_.bottom;
        call.areaRight = area_.right;
        call.context = areaContext();
        if (message == PanelCallback::start) {
            call.hideExtension = [this] { hideExtension(); };
            call.layOutButtons = [this](int gap) { layOutButtons(gap); };
        }
        procedure_(call);
        if (call.context) {
            CGImageRef image = CGBitmapContextCreateImage(call.context);
            if (image)
                setPixmap(QPixmap::fromImage(image->image));
            CGImageRelease(image);
        }
    }

    // The area's image, made anew (transparent) when the area changed its size.
    CGContext* areaContext()
    {
        const int wide = std::max(area_.right, 1);
        const int high = std::max(area_.bottom, 1);
        if (context_ && (contextWidth_ != wide || contextHeight_ != high)) {
            CGContextRelease(context_);
            context_ = nullptr;
        }
        if (!context_) {
            context_ = CGBitmapContextCreate(static_cast<std::size_t>(wide), static_cast<std::size_t>(high));
            contextWidth_ = wide;
            contextHeight_ = high;
        }
        return context_;
    }

    void hideExtension()
    {
        auto* name = dialog_.findChild<QLineEdit*>("fileNameEdit");
        if (!name || !extension_ || extension_->empty())
            return;
        const QString ending = QString::fromStdString("." + *extension_);
        if (name->text().endsWith(ending) && name->text().size() > ending.size())
            name->setText(name->text().left(name->text().size() - ending.size()));
    }

    void layOutButtons(int gap)
    {
        auto* box = dialog_.findChild<QDialogButtonBox*>();
        if (!box)
            return;
        if (QPushButton* confirm = box->button(dialog_.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                                : QDialogButtonBox::Open))
            confirm->setMinimumWidth(confirm->sizeHint().width());
        if (QLayout* row = box->layout())
            row->setSpacing(gap);
    }

    QFileDialog& dialog_;
    const PanelEventProc procedure_;
    const AccessoryWidget* accessory_;
    const std::string* extension_ = nullptr;
    Area area_{0, 0, 0, 0};
    CGContext* context_ = nullptr;
    int contextWidth_ = 0;
    int contextHeight_ = 0;
    bool started_ = false;
    QPoint mouse_;
    UInt16 modifiers_ = 0;
};

// The custom area of the request's event procedure below the dialog's own rows; null without one.
CustomAreaWidget* addCustomArea(QFileDialog& dialog, const PanelEventProc& procedure, const AccessoryWidget* accessory)
{
    if (!procedure)
        return nullptr;
    auto* area = new CustomAreaWidget(dialog, procedure, accessory);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(area, grid->rowCount(), 0, 1, grid->columnCount());
    // The dialog grows by the area, so that its list of files keeps its height.
    dialog.resize(dialog.width(), dialog.height() + area->height());
    return area;
}

// The chosen path with the required extension added when its name lacks it.
std::string withExtension(std::string path, const std::string& extension)
{
    const std::string ending = "." + extension;
    if (!extension.empty() &&
        (path.size() < ending.size() || path.compare(path.size() - ending.size(), ending.size(), ending) != 0))
        path += ending;
    return path;
}

// The bytes of a path that the dialog shows as text. A name that is not UTF-8 is shown with
// replacement characters, so such a component is found again among its folder's entries.
std::string bytesOfShownPath(const QString& shown)
{
    std::string path;
    for (const QString& component : shown.split(u'/', Qt::SkipEmptyParts)) {
        const std::string folder = path.empty() ? "/" : path;
        std::string name = component.toStdString();
        struct stat status {};
        if (lstat((path + "/" + name).c_str(), &status) != 0) {
            if (DIR* entries = opendir(folder.c_str())) {
                while (const dirent* entry = readdir(entries)) {
                    if (QFile::decodeName(entry->d_name) == component) {
                        name = entry->d_name;
                        break;
                    }
                }
                closedir(entries);
            }
        }
        path += "/" + name;
    }
    return path.empty() ? shown.toStdString() : path;
}

// Shows the panel's message as one of its labels, wrapped to a bounded width: the labels share a
// column with the name field and the folder menu, which a long line would squeeze.
void showMessage(QFileDialog& dialog, QFileDialog::DialogLabel which, const char* labelName, const std::string& message)
{
    constexpr int kMessageWidth = 220;
    dialog.setLabelText(which, qText(message));
    if (auto* label = dialog.findChild<QLabel*>(labelName); label && label->sizeHint().width() > kMessageWidth) {
        label->setWordWrap(true);
        label->setMaximumWidth(kMessageWidth);
        label->setMinimumWidth(kMessageWidth);
    }
}

// Makes the extension the one the dialog adds and shows; a typed name that ends in the previous
// extension takes the new one instead.
void requireExtension(QFileDialog& dialog, const std::string& extension, const std::string& previous = {})
{
    if (!extension.empty()) {
        dialog.setDefaultSuffix(QString::fromStdString(extension));
        dialog.setNameFilter(QString::fromStdString("*." + extension));
    }
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    const QString ending = QString::fromStdString("." + previous);
    if (name && !previous.empty() && !extension.empty() && name->text().endsWith(ending))
        name->setText(name->text().left(name->text().size() - ending.size()) + "." + QString::fromStdString(extension));
}

}  // namespace

CFStringRef lastPanelFolderKey()
{
    return CFSTR("NSNavLastRootDirectory");
}

namespace {

// The folder a panel starts in: the requested one; without one, the folder the last panel showed
// (a leading "~" expanded), else the Documents folder, else the home folder.
QString startingFolder(const std::string& requested)
{
    if (!requested.empty())
        return QString::fromStdString(requested);
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(lastPanelFolderKey());
    QString last = stored && CFGetTypeID(stored) == CFStringGetTypeID()
                       ? QString::fromStdString(CFStringToUTF8(static_cast<CFStringRef>(stored)))
                       : QString();
    if (last.startsWith('~'))
        last = QDir::homePath() + last.mid(1);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberLastFolder(const std::string& folder)
{
    NSUserDefaults::standardUserDefaults()->setObject_forKey(
        CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder)).get(), lastPanelFolderKey());
}

SavePanelAnswer runFileDialog(const SavePanelRequest& request)
{
    if (nobodyAnswers())
        return {.accessory = request.accessory};
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);   // the accessory controls need our own layout
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.prompt.empty())
        dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
    dialog.setWindowTitle(QString::fromStdString(request.title));
    showMessage(dialog, QFileDialog::FileName, "fileNameLabel", request.message.empty() ? "Name:" : request.message);
    dialog.setDirectory(startingFolder(request.directory));
    dialog.selectFile(QString::fromStdString(request.proposedName));
    if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"); name && request.nameEdited)
        QObject::connect(name, &QLineEdit::textEdited, &dialog,
                         [&request](const QString& typed) { request.nameEdited(typed.toStdString()); });
    std::string extension = request.requiredExtension;
    requireExtension(dialog, extension);
    QCheckBox* checkbox = nullptr;
    if (!request.checkboxTitle.empty()) {
        checkbox = new QCheckBox(QString::fromStdString(request.checkboxTitle), &dialog);
        checkbox->setChecked(request.checkboxState);
        checkbox->setEnabled(request.checkboxEnabled);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(checkbox, grid->rowCount(), 0, 1, grid->columnCount());
    }
    AccessoryWidget* accessory = addAccessory(dialog, request.accessory);
    CustomAreaWidget* custom = addCustomArea(dialog, request.eventProc, accessory);
    if (custom)
        custom->setExtension(&extension);
    if (accessory)
        accessory->setOnChoose([&, accessory](std::size_t index) {
            const AccessoryControl control = accessory->values()[index];
            if (control.choice >= 0 && static_cast<std::size_t>(control.choice) < control.extensions.size()) {
                const std::string previous = extension;
                extension = control.extensions[static_cast<std::size_t>(control.choice)];
                requireExtension(dialog, extension, previous);
            }
            if (custom)
                custom->formatChosen(index);
        });
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const NSNotificationCenter::Token closing = center->addObserver(
        NSApplicationWillTerminateNotification, nullptr, [&dialog](const NSNotification&) { dialog.reject(); });
    placeInFrontOfAsker(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    center->removeObserver(closing);
    // The toolkit adds the required extension to the chosen file itself; the typed name tells
    // whether the user gave it.
    const auto* nameField = dialog.findChild<QLineEdit*>("fileNameEdit");
    const bool typedWithoutExtension = nameField && !extension.empty() &&
                                       !nameField->text().endsWith(QString::fromStdString("." + extension));

    SavePanelAnswer answer;
    answer.accessory = accessory ? accessory->values() : request.accessory;
    answer.directory = dialog.directory().absolutePath().toStdString();
    rememberLastFolder(answer.directory);
    if (!accepted)
        return answer;
    answer.confirmed = true;
    const std::string given = bytesOfShownPath(dialog.selectedFiles().front());
    answer.path = withExtension(given, extension);
    answer.extensionHidden = answer.path != given || typedWithoutExtension;
    answer.checkboxState = checkbox && checkbox->isChecked();
    return answer;
}

// The open panel, where a package folder is a document: opening it, by a double-click, by the
// confirming button or by typing its path, chooses it, and the panel stays in the package's folder.
class OpenFileDialog : public QFileDialog {
public:
    OpenFileDialog(bool packagesAsFolders, std::vector<std::string> itemExtensions)
        : packagesAsFolders_(packagesAsFolders), itemExtensions_(std::move(itemExtensions))
    {
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& entered) { choosePackage(entered); });
    }
    // The package chosen; empty when none was.
    const QString& package() const { return package_; }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.size() != 1 || !QFileInfo(chosen.front()).isDir() || !choosePackage(chosen.front()))
            QFileDialog::accept();
    }

private:
    bool choosePackage(const QString& folder)
    {
        if (!package_.isEmpty() || !(isItemFolder(folder) || (!packagesAsFolders_ && isPackageFolderPath(bytesOfShownPath(folder)))))
            return false;
        package_ = folder;
        setDirectory(QFileInfo(folder).absolutePath());
        done(QDialog::Accepted);
        return true;
    }

    bool isItemFolder(const QString& folder) const
    {
        const std::string suffix = QFileInfo(folder).suffix().toStdString();
        return !suffix.empty() && std::find(itemExtensions_.begin(), itemExtensions_.end(), suffix) != itemExtensions_.end();
    }

    const bool packagesAsFolders_;
    const std::vector<std::string> itemExtensions_;
    QString package_;
};

// The extensions of the folders that the request's dialog chooses as one item.
std::vector<std::string> itemExtensionsOf(const OpenPanelRequest& request)
{
    return request.allowedExtensionFolders && !request.chooseFolder ? request.allowedExtensions : std::vector<std::string>{};
}

// Sets the dialog up as the request asks: the accessory view below its files, or null.
AccessoryWidget* setUpOpenDialog(OpenFileDialog& dialog, const OpenPanelRequest& request)
{
    if (!request.accessory.empty() || request.eventProc)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.chooseFolder              ? QFileDialog::Directory
                       : request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                         : QFileDialog::ExistingFile);
    if (!request.chooseFolder && !request.allowedExtensions.empty()) {
        QStringList patterns;
        for (const std::string& extension : request.allowedExtensions)
            patterns << "*." + QString::fromStdString(extension);
        dialog.setNameFilter(patterns.join(' '));
    }
    if (request.chooseFolder)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!request.prompt.empty())
        dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
    dialog.setWindowTitle(QString::fromStdString(request.title));
    if (!request.message.empty())
        showMessage(dialog, QFileDialog::LookIn, "lookInLabel", request.message);
    dialog.setDirectory(startingFolder(request.directory));
    if (request.showsHiddenFiles)
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    AccessoryWidget* accessory = addAccessory(dialog, request.accessory);
    if (CustomAreaWidget* custom = addCustomArea(dialog, request.eventProc, accessory); custom && accessory)
        accessory->setOnChoose([custom](std::size_t index) { custom->formatChosen(index); });
    return accessory;
}

// The answer of a closed open dialog; the folder it showed is remembered for the next panel.
OpenPanelAnswer openDialogAnswer(OpenFileDialog& dialog, const OpenPanelRequest& request, const AccessoryWidget* accessory,
                                 bool accepted)
{
    accepted = accepted && (!dialog.package().isEmpty() || !dialog.selectedFiles().isEmpty());
    OpenPanelAnswer answer;
    answer.accessory = accessory ? accessory->values() : request.accessory;
    answer.directory = dialog.directory().absolutePath().toStdString();
    rememberLastFolder(answer.directory);
    if (accepted) {
        answer.confirmed = true;
        answer.path = bytesOfShownPath(dialog.package().isEmpty() ? dialog.selectedFiles().front() : dialog.package());
        if (request.allowsMultipleSelection && dialog.package().isEmpty())
            for (const QString& file : dialog.selectedFiles())
                answer.paths.push_back(bytesOfShownPath(file));
    }
    return answer;
}

OpenPanelAnswer runOpenDialog(const OpenPanelRequest& request)
{
    if (nobodyAnswers())
        return {.accessory = request.accessory};
    OpenFileDialog dialog(request.packagesAsFolders, itemExtensionsOf(request));
    dialog.setWindowModality(Qt::ApplicationModal);
    AccessoryWidget* accessory = setUpOpenDialog(dialog, request);
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const NSNotificationCenter::Token closing = center->addObserver(
        NSApplicationWillTerminateNotification, nullptr, [&dialog](const NSNotification&) { dialog.reject(); });
    placeInFrontOfAsker(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    center->removeObserver(closing);
    return openDialogAnswer(dialog, request, accessory, accepted);
}

// The open dialog shown without holding up the program; answered once, as it closes.
void beginOpenDialog(const OpenPanelRequest& request, std::function<void(const OpenPanelAnswer&)> answered)
{
    if (nobodyAnswers()) {
        answered({.accessory = request.accessory});
        return;
    }
    auto* dialog = new OpenFileDialog(request.packagesAsFolders, itemExtensionsOf(request));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    AccessoryWidget* accessory = setUpOpenDialog(*dialog, request);
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const NSNotificationCenter::Token closing = center->addObserver(
        NSApplicationWillTerminateNotification, nullptr, [dialog](const NSNotification&) { dialog->reject(); });
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, request, accessory, closing, answered = std::move(answered)](int result) {
                         NSNotificationCenter::defaultCenter()->removeObserver(closing);
                         answered(openDialogAnswer(*dialog, request, accessory, result == QDialog::Accepted));
                     });
    placeInFrontOfAsker(*dialog);
    dialog->show();
}

// The accessory moved into a scrolled area when the dialog would be taller than the screen, so that
// its buttons stay on the screen.
void fitToScreen(QDialog& dialog, QVBoxLayout* column, QWidget* accessory)
{
    constexpr int kFrameAllowance = 60;   // the window manager's title bar and borders
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() - kFrameAllowance : 0;
    const int excess = dialog.sizeHint().height() - room;
    if (room <= 0 || excess <= 0)
        return;
    auto* scrolled = new QScrollArea(&dialog);
    scrolled->setObjectName("accessory area");
    scrolled->setFrameShape(QFrame::NoFrame);
    scrolled->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QSize wanted = accessory->sizeHint();
    delete column->replaceWidget(accessory, scrolled);
    scrolled->setWidgetResizable(true);
    scrolled->setWidget(accessory);
    scrolled->setFixedHeight(std::max(wanted.height() - excess, 1));
    scrolled->setMinimumWidth(wanted.width() + scrolled->verticalScrollBar()->sizeHint().width());
}

// An alert with an accessory view: its texts, the controls and its buttons in a dialog of our own.
AlertAnswer runAccessoryAlert(const Alert& alert)
{
    const std::vector<std::string> buttons = shownButtons(alert);
    if (nobodyAnswers())
        return {answerWithoutButton(buttons), alert.accessory};
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(qText(alert.messageText));
    auto* column = new QVBoxLayout(&dialog);
    auto* message = new QLabel(qText(alert.messageText), &dialog);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    column->addWidget(message);
    if (!alert.informativeText.empty())
        column->addWidget(new QLabel(qText(alert.informativeText), &dialog));
    auto* accessory = new AccessoryWidget(alert.accessory, &dialog);
    column->addWidget(accessory);
    auto* box = new QDialogButtonBox(&dialog);
    int clicked = answerWithoutButton(buttons);
    for (std::size_t i = buttons.size(); i-- > 0;) {
        QPushButton* button = box->addButton(qText(buttons[i]), QDialogButtonBox::ActionRole);
        button->setDefault(i == 0);
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &clicked, i] {
            clicked = static_cast<int>(i);
            dialog.accept();
        });
    }
    column->addWidget(box);
    fitToScreen(dialog, column, accessory);
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const NSNotificationCenter::Token closing = center->addObserver(
        NSApplicationWillTerminateNotification, nullptr, [&dialog](const NSNotification&) { dialog.reject(); });
    placeInFrontOfAsker(dialog);
    dialog.exec();
    center->removeObserver(closing);
    return {clicked, accessory->values()};
}

class MessageBoxPrompts : public PromptService {
public:
    int runAlert(const Alert& alert) override
    {
        const std::vector<std::string> buttons = shownButtons(alert);
        if (nobodyAnswers())
            return answerWithoutButton(buttons);
        QMessageBox box;
        box.setWindowModality(Qt::ApplicationModal);
        box.setIcon(iconOf(alert.style));
        box.setText(QString::fromStdString(alert.messageText));
        box.setInformativeText(QString::fromStdString(alert.informativeText));

        std::vector<QPushButton*> pushButtons;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const QMessageBox::ButtonRole role = i == 0 ? QMessageBox::AcceptRole
                : buttons[i] == "Cancel"                ? QMessageBox::RejectRole
                                                        : QMessageBox::ActionRole;
            pushButtons.push_back(box.addButton(QString::fromStdString(buttons[i]), role));
        }
        box.setDefaultButton(pushButtons.front());
        box.setEscapeButton(pushButtons[static_cast<std::size_t>(answerWithoutButton(buttons))]);
        // An alert open when the application terminates is closed unanswered, so that it cannot
        // hold up the quit.
        NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
        const NSNotificationCenter::Token closing =
            center->addObserver(NSApplicationWillTerminateNotification, nullptr, [&box](const NSNotification&) { box.reject(); });
        placeInFrontOfAsker(box);
        box.exec();
        center->removeObserver(closing);

        const auto clicked = std::find(pushButtons.begin(), pushButtons.end(), box.clickedButton());
        if (clicked == pushButtons.end())
            return answerWithoutButton(buttons);
        return static_cast<int>(clicked - pushButtons.begin());
    }
    void beginSheet(const Alert& alert, const NSWindow* parent, std::function<void(int)> answered) override
    {
        QWidget* host = hostWidgetOf(parent);
        if (nobodyAnswers() || !host || !host->isVisible()) {
            answered(runAlert(alert));
            return;
        }
        const std::vector<std::string> buttons = shownButtons(alert);
        auto* box = new QMessageBox(host);   // a child of the parent's window: it goes with it
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->setIcon(iconOf(alert.style));
        box->setText(QString::fromStdString(alert.messageText));
        box->setInformativeText(QString::fromStdString(alert.informativeText));
        std::vector<QPushButton*> pushButtons;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const QMessageBox::ButtonRole role = i == 0 ? QMessageBox::AcceptRole
                : buttons[i] == "Cancel"                ? QMessageBox::RejectRole
                                                        : QMessageBox::ActionRole;
            pushButtons.push_back(box->addButton(QString::fromStdString(buttons[i]), role));
        }
        box->setDefaultButton(pushButtons.front());
        box->setEscapeButton(pushButtons[static_cast<std::size_t>(answerWithoutButton(buttons))]);
        QObject::connect(box, &QDialog::finished, box, [box, pushButtons, buttons, answered = std::move(answered)](int) {
            const auto clicked = std::find(pushButtons.begin(), pushButtons.end(), box->clickedButton());
            answered(clicked == pushButtons.end() ? answerWithoutButton(buttons) : static_cast<int>(clicked - pushButtons.begin()));
        });
        box->show();
    }
    AlertAnswer runAlertWithAccessory(const Alert& alert) override
    {
        if (alert.accessory.empty())
            return {runAlert(alert), {}};
        return runAccessoryAlert(alert);
    }
    SavePanelAnswer runSavePanel(const SavePanelRequest& request) override { return runFileDialog(request); }
    OpenPanelAnswer runOpenPanel(const OpenPanelRequest& request) override { return runOpenDialog(request); }
    void beginOpenPanel(const OpenPanelRequest& request, std::function<void(const OpenPanelAnswer&)> answered) override
    {
        beginOpenDialog(request, std::move(answered));
    }
    int beginNotice(const Alert& alert) override
    {
        if (nobodyAnswers())
            return 0;
        auto* box = new QMessageBox;
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_ShowWithoutActivating);   // keys typed meanwhile stay where they go
        box->setIcon(iconOf(alert.style));
        box->setText(QString::fromStdString(alert.messageText));
        box->setInformativeText(QString::fromStdString(alert.informativeText));
        for (const std::string& title : shownButtons(alert))
            box->addButton(QString::fromStdString(title), QMessageBox::AcceptRole);
        const int notice = ++lastNotice_;
        notices_[notice] = box;
        QObject::connect(box, &QObject::destroyed, [this, notice] { notices_.erase(notice); });
        placeInFrontOfAsker(*box);
        box->show();
        return notice;
    }
    void endNotice(int notice) override
    {
        const auto shown = notices_.find(notice);
        if (shown != notices_.end() && shown->second)
            shown->second->close();
    }

private:
    int lastNotice_ = 0;
    std::map<int, QPointer<QMessageBox>> notices_;
};

std::atomic<PromptService*> installed{nullptr};

}  // namespace

bool AccessoryControl::enabledIn(const std::vector<AccessoryControl>& view) const
{
    if (!enabled)
        return false;
    if (enabledBy < 0 || static_cast<std::size_t>(enabledBy) >= view.size())
        return true;
    return view[static_cast<std::size_t>(enabledBy)].choice == enabledByChoice;
}

std::string Utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

AccessoryView BoundedAccessory(AccessoryView view)
{
    for (AccessoryControl& control : view) {
        if (control.kind == AccessoryControl::Kind::textField && control.maxBytes > 0)
            control.text = Utf8Prefix(control.text, control.maxBytes);
        const int entries = control.kind == AccessoryControl::Kind::checkBox ? 2 : static_cast<int>(control.items.size());
        if (control.kind != AccessoryControl::Kind::textField)
            control.choice = std::clamp(control.choice, 0, std::max(0, entries - 1));
    }
    return view;
}

AccessoryView AnsweredAccessory(AccessoryView shown, const AccessoryView& values)
{
    for (std::size_t i = 0; i < shown.size() && i < values.size(); ++i) {
        shown[i].choice = values[i].choice;
        shown[i].text = values[i].text;
    }
    return BoundedAccessory(std::move(shown));
}

PromptService& systemPrompts()
{
    static MessageBoxPrompts messageBoxes;
    return messageBoxes;
}

PromptService& prompts()
{
    PromptService* current = installed.load(std::memory_order_acquire);
    return current ? *current : systemPrompts();
}

void setPrompts(PromptService* replacement)
{
    installed.store(replacement, std::memory_order_release);
}

int ScriptedPrompts::runAlert(const Alert& alert)
{
    const bool expected = !answers_.empty();
    const int answer = expected ? answers_.front() : 0;
    if (expected)
        answers_.pop_front();
    shown_.push_back({alert, answer, expected});
    return answer;
}

namespace {

// The buttons of the shown view pressed as often as the scripted values say.
void pressScriptedButtons(const AccessoryView& shown, const AccessoryView& values)
{
    for (std::size_t i = 0; i < shown.size() && i < values.size(); ++i) {
        if (shown[i].kind != AccessoryControl::Kind::button || !shown[i].action || !shown[i].enabledIn(shown))
            continue;
        for (int press = 0; press < values[i].choice; ++press)
            shown[i].action();
    }
}

}  // namespace

AlertAnswer ScriptedPrompts::runAlertWithAccessory(const Alert& alert)
{
    if (!accessoryAnswers_.empty())
        pressScriptedButtons(alert.accessory, accessoryAnswers_.front());
    AlertAnswer answer{runAlert(alert), alert.accessory};
    if (!accessoryAnswers_.empty()) {
        answer.accessory = AnsweredAccessory(alert.accessory, accessoryAnswers_.front());
        accessoryAnswers_.pop_front();
    }
    return answer;
}

SavePanelAnswer ScriptedPrompts::runSavePanel(const SavePanelRequest& request)
{
    const bool expected = !panelAnswers_.empty();
    SavePanelAnswer answer;
    if (expected) {
        answer = std::move(panelAnswers_.front());
        panelAnswers_.pop_front();
    }
    pressScriptedButtons(request.accessory, answer.accessory);
    if (request.nameEdited)
        for (const std::string& typed : answer.typedNames)
            request.nameEdited(typed);
    answer.accessory = AnsweredAccessory(request.accessory, answer.accessory);
    if (answer.directory.empty())
        answer.directory = request.directory;
    shownPanels_.push_back({request, answer, expected});
    return answer;
}

OpenPanelAnswer ScriptedPrompts::runOpenPanel(const OpenPanelRequest& request)
{
    const bool expected = !openPanelAnswers_.empty();
    OpenPanelAnswer answer;
    if (expected) {
        answer = std::move(openPanelAnswers_.front());
        openPanelAnswers_.pop_front();
    }
    pressScriptedButtons(request.accessory, answer.accessory);
    answer.accessory = AnsweredAccessory(request.accessory, answer.accessory);
    if (answer.directory.empty())
        answer.directory = request.directory;
    shownOpenPanels_.push_back({request, answer, expected});
    return answer;
}

int ScriptedPrompts::beginNotice(const Alert& alert)
{
    notices_.push_back(alert);
    const int notice = static_cast<int>(notices_.size());
    openNotices_.push_back(notice);
    return notice;
}

void ScriptedPrompts::endNotice(int notice)
{
    std::erase(openNotices_, notice);
}

int ScriptedPrompts::unexpectedCount() const
{
    const auto alerts = std::count_if(shown_.begin(), shown_.end(), [](const Shown& s) { return !s.expected; });
    const auto panels =
        std::count_if(shownPanels_.begin(), shownPanels_.end(), [](const ShownPanel& p) { return !p.expected; });
    const auto openPanels = std::count_if(shownOpenPanels_.begin(), shownOpenPanels_.end(),
                                          [](const ShownOpenPanel& p) { return !p.expected; });
    return static_cast<int>(alerts + panels + openPanels);
}

void ScriptedPrompts::reset()
{
    answers_.clear();
    accessoryAnswers_.clear();
    shown_.clear();
    panelAnswers_.clear();
    shownPanels_.clear();
    openPanelAnswers_.clear();
    shownOpenPanels_.clear();
    notices_.clear();
    openNotices_.clear();
}

}  // namespace platform
