#include "script_code_windows.h"

#include "script_run.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<KQScriptCodeWindows*> installedCodeWindows{nullptr};

}  // namespace

void setScriptCodeWindows(KQScriptCodeWindows* windows) { installedCodeWindows = windows; }

KQScriptCodeWindows* scriptCodeWindows() { return installedCodeWindows; }

KQCachedCodeButton::KQCachedCodeButton(const void* source, script_data_threads_WX* scriptData, Properties properties)
    : source_(source), scriptData_(CFRef<script_data_threads_WX*>::retain(scriptData)), properties_(std::move(properties))
{
}

KQCachedCodeButton::Properties KQCachedCodeButton::properties() const
{
    std::lock_guard lock(lock_);
    return properties_;
}

std::set<std::string> KQCachedCodeButton::updatedKeys() const
{
    std::lock_guard lock(lock_);
    return updatedKeys_;
}

std::pair<KQCachedCodeButton::Properties, std::set<std::string>> KQCachedCodeButton::takeChanges()
{
    std::lock_guard lock(lock_);
    return {properties_, std::exchange(updatedKeys_, {})};
}

template <typename Value>
Value KQCachedCodeButton::get(Value Properties::*field) const
{
    std::lock_guard lock(lock_);
    return properties_.*field;
}

std::u16string KQCachedCodeButton::primaryName() const { return get(&Properties::primaryName); }
std::u16string KQCachedCodeButton::identifier() const { return get(&Properties::identifier); }
std::u16string KQCachedCodeButton::output() const { return get(&Properties::output); }
std::optional<KQScriptColour> KQCachedCodeButton::backgroundNSColor() const { return get(&Properties::backgroundNSColor); }

bool KQCachedCodeButton::hasPrimaryName(std::u16string_view name) const
{
    std::lock_guard lock(lock_);
    return properties_.primaryName == name;
}

bool KQCachedCodeButton::hasIdentifier(std::u16string_view identifier) const
{
    std::lock_guard lock(lock_);
    return properties_.identifier == identifier;
}

template <typename Value>
void KQCachedCodeButton::set(Value Properties::*field, Value value, const char* key)
{
    std::lock_guard lock(lock_);
    properties_.*field = std::move(value);
    updatedKeys_.insert(key);
}

void KQCachedCodeButton::setPrimaryName(std::u16string name) { set(&Properties::primaryName, std::move(name), "primaryName"); }
void KQCachedCodeButton::setSecondaryName(std::u16string name) { set(&Properties::secondaryName, std::move(name), "secondaryName"); }
void KQCachedCodeButton::setOutput(std::u16string output) { set(&Properties::output, std::move(output), "output"); }

void KQCachedCodeButton::setBackgroundNSColor(const KQScriptColour& colour)
{
    set(&Properties::backgroundNSColor, std::optional(colour), "backgroundNSColor");
}

void KQCachedCodeButton::setNameColor(const KQScriptColour& colour) { set(&Properties::nameColor, std::optional(colour), "nameColor"); }
void KQCachedCodeButton::setOutputColor(const KQScriptColour& colour) { set(&Properties::outputColor, std::optional(colour), "outputColor"); }

void KQCachedCodeButton::setOpacity(float opacity)
{
    std::lock_guard lock(lock_);
    if (opacity == properties_.opacity && !std::isnan(opacity))
        return;
    properties_.opacity = opacity;
    updatedKeys_.insert("opacity");
}

KQCachedCodeButton* KQScriptCodeWindowData::buttonWithName(std::u16string_view name) const
{
    for (const auto& button : buttons)
        if (button->hasPrimaryName(name))
            return button.get();
    return nullptr;
}

KQCachedCodeButton* KQScriptCodeWindowData::buttonWithIdentifier(std::u16string_view identifier) const
{
    for (const auto& button : buttons)
        if (button->hasIdentifier(identifier))
            return button.get();
    return nullptr;
}
