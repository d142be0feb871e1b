// The prompt service: the toolkit's modal message box for the program, the scripted double for tests.
#include "platform/appkit/prompt.h"

#include "platform/appkit/application.h"
#include "platform/appkit/notification_center.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

constexpr std::size_t kMaxButtons = 3;

QMessageBox::Icon iconOf(AlertStyle style)
{
    switch (style) {
    case AlertStyle::informational:
        return QMessageBox::Information;
    case AlertStyle::critical:
        return QMessageBox::Critical;
    case AlertStyle::warning:
        break;
    }
    return QMessageBox::Warning;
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

// The chosen path with the required extension added when its name lacks it.
std::string withExtension(std::string path, const std::string& extension)
{
    const std::string ending = "." + extension;
    if (!extension.empty() &&
        (path.size() < ending.size() || path.compare(path.size() - ending.size(), ending.size(), ending) != 0))
        path += ending;
    return path;
}

SavePanelAnswer runFileDialog(const SavePanelRequest& request)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);   // the accessory checkbox needs our own layout
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowTitle(QString::fromStdString(request.title));
    dialog.setLabelText(QFileDialog::FileName, QString::fromStdString(request.message.empty() ? "Name:" : request.message));
    if (!request.directory.empty())
        dialog.setDirectory(QString::fromStdString(request.directory));
    dialog.selectFile(QString::fromStdString(request.proposedName));
    if (!request.requiredExtension.empty()) {
        dialog.setDefaultSuffix(QString::fromStdString(request.requiredExtension));
        dialog.setNameFilter(QString::fromStdString("*." + request.requiredExtension));
    }
    QCheckBox* checkbox = nullptr;
    if (!request.checkboxTitle.empty()) {
        checkbox = new QCheckBox(QString::fromStdString(request.checkboxTitle), &dialog);
        checkbox->setChecked(request.checkboxState);
        checkbox->setEnabled(request.checkboxEnabled);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(checkbox, grid->rowCount(), 0, 1, grid->columnCount());
    }
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const NSNotificationCenter::Token closing = center->addObserver(
        NSApplicationWillTerminateNotification, nullptr, [&dialog](const NSNotification&) { dialog.reject(); });
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    center->removeObserver(closing);

    SavePanelAnswer answer;
    if (!accepted)
        return answer;
    answer.confirmed = true;
    answer.path = withExtension(dialog.selectedFiles().front().toStdString(), request.requiredExtension);
    answer.checkboxState = checkbox && checkbox->isChecked();
    return answer;
}

OpenPanelAnswer runOpenDialog(const OpenPanelRequest& request)
{
    QFileDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.chooseFolder ? QFileDialog::Directory : QFileDialog::ExistingFile);
    if (request.chooseFolder)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!request.prompt.empty())
        dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
    dialog.setWindowTitle(QString::fromStdString(request.title));
    if (!request.message.empty())
        dialog.setLabelText(QFileDialog::LookIn, QString::fromStdString(request.message));
    if (!request.directory.empty())
        dialog.setDirectory(QString::fromStdString(request.directory));
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const NSNotificationCenter::Token closing = center->addObserver(
        NSApplicationWillTerminateNotification, nullptr, [&dialog](const NSNotification&) { dialog.reject(); });
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    center->removeObserver(closing);

    OpenPanelAnswer answer;
    if (accepted) {
        answer.confirmed = true;
        answer.path = dialog.selectedFiles().front().toStdString();
    }
    return answer;
}

class MessageBoxPrompts : public PromptService {
public:
    int runAlert(const Alert& alert) override
    {
        const std::vector<std::string> buttons = shownButtons(alert);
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
        box.exec();
        center->removeObserver(closing);

        const auto clicked = std::find(pushButtons.begin(), pushButtons.end(), box.clickedButton());
        if (clicked == pushButtons.end())
            return answerWithoutButton(buttons);
        return static_cast<int>(clicked - pushButtons.begin());
    }
    SavePanelAnswer runSavePanel(const SavePanelRequest& request) override { return runFileDialog(request); }
    OpenPanelAnswer runOpenPanel(const OpenPanelRequest& request) override { return runOpenDialog(request); }
};

std::atomic<PromptService*> installed{nullptr};

}  // namespace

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

SavePanelAnswer ScriptedPrompts::runSavePanel(const SavePanelRequest& request)
{
    const bool expected = !panelAnswers_.empty();
    SavePanelAnswer answer;
    if (expected) {
        answer = std::move(panelAnswers_.front());
        panelAnswers_.pop_front();
    }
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
    shownOpenPanels_.push_back({request, answer, expected});
    return answer;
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
    shown_.clear();
    panelAnswers_.clear();
    shownPanels_.clear();
    openPanelAnswers_.clear();
    shownOpenPanels_.clear();
}

}  // namespace platform
