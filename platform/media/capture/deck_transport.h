// The transport controls of a tape deck or camera that the computer drives (play, stop, wind): its
// speed in thousandths of a per cent of normal speed (10000 normal forward, negative backwards, 0
// stopped) and its playback mode (0 not playing, 1 playing). A deck tells of a change it made,
// whether asked for or from its own buttons, through the change callback, on any thread.
// The device layer finds no such deck on this machine: the tape decks and cameras it could drive
// are reached by the AV/C protocol over FireWire, which it does not speak, so every device it
// lists has none.
#pragma once

#include "platform/cf/types.h"

#include <functional>

namespace platform::media {

struct DeckTransport {
    SInt32 speed = 0;
    UInt32 playbackMode = 0;
    bool operator==(const DeckTransport&) const = default;
};

class DeckTransportControls {
public:
    virtual ~DeckTransportControls() = default;
    // The deck shows its transport but takes no commands.
    virtual bool readOnly() const = 0;
    virtual DeckTransport transport() const = 0;
    virtual void setTransport(const DeckTransport& transport) = 0;
    // Called after each change of the transport; replaced, never chained.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

protected:
    void reportChange() const
    {
        if (changed_)
            changed_();
    }

private:
    std::function<void()> changed_;
};

}  // namespace platform::media
