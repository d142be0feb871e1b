// The prompt service: the toolkit's modal message box for the program, the scripted double for tests.
#include "platform/appkit/prompt.h"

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
        box.exec();

        const auto clicked = std::find(pushButtons.begin(), pushButtons.end(), box.clickedButton());
        if (clicked == pushButtons.end())
            return answerWithoutButton(buttons);
        return static_cast<int>(clicked - pushButtons.begin());
    }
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

int ScriptedPrompts::unexpectedCount() const
{
    return static_cast<int>(std::count_if(shown_.begin(), shown_.end(), [](const Shown& s) { return !s.expected; }));
}

void ScriptedPrompts::reset()
{
    answers_.clear();
    shown_.clear();
}

}  // namespace platform
