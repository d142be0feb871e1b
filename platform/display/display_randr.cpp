// The displays of an X server through RandR 1.2: outputs, their modes, CRTCs and gamma ramps.
#include "platform/display/display_modes.h"

#include <QtGui/QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// X errors of the calls made between construction and check(): the first one is kept instead of
// ending the program, as Xlib's own handler would.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display)
    {
        code() = 0;
        previous_ = XSetErrorHandler([](Display*, XErrorEvent* event) {
            if (code() == 0)
                code() = event->error_code;
            return 0;
        });
    }
    ~ErrorTrap() { XSetErrorHandler(previous_); }

    // Waits for the server's answers; false, with the error's text, when a call failed.
    bool check(std::string& error)
    {
        XSync(display_, False);
        if (code() == 0)
            return true;
        char text[256] = {};
        XGetErrorText(display_, code(), text, sizeof text);
        error = std::string("The X server refused the change: ") + text;
        return false;
    }

private:
    static int& code()
    {
        static int first = 0;
        return first;
    }
    Display* display_;
    XErrorHandler previous_;
};

template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* pointer) const { Free(pointer); }
};
using Resources = std::unique_ptr<XRRScreenResources, Freer<XRRScreenResources, XRRFreeScreenResources>>;
using Output = std::unique_ptr<XRROutputInfo, Freer<XRROutputInfo, XRRFreeOutputInfo>>;
using Crtc = std::unique_ptr<XRRCrtcInfo, Freer<XRRCrtcInfo, XRRFreeCrtcInfo>>;

DisplayMode modeOf(const XRRModeInfo& info)
{
    double refresh = 0;
    if (info.hTotal != 0 && info.vTotal != 0) {
        double lines = info.vTotal;
        if (info.modeFlags & RR_DoubleScan)
            lines *= 2;
        if (info.modeFlags & RR_Interlace)
            lines /= 2;
        refresh = static_cast<double>(info.dotClock) / (info.hTotal * lines);
    }
    return {info.id, static_cast<int>(info.width), static_cast<int>(info.height), refresh};
}

class RandRDisplays final : public DisplayService {
public:
    explicit RandRDisplays(const char* name)
    {
        if (qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            unavailable_ = "Display modes cannot be changed under Wayland.";
            return;
        }
        display_ = XOpenDisplay(name);
        if (!display_) {
            unavailable_ = "There is no X display whose modes could be changed.";
            return;
        }
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (!XRRQueryExtension(display_, &eventBase, &errorBase) || !XRRQueryVersion(display_, &major, &minor) ||
            major < 1 || (major == 1 && minor < 2))
            unavailable_ = "The X server cannot change display modes (it has no RandR 1.2).";
    }

    ~RandRDisplays() override
    {
        if (display_)
            XCloseDisplay(display_);
    }

    bool activeDisplays(std::vector<std::string>& names, std::string& error) override
    {
        names.clear();
        std::vector<RROutput> outputs;
        if (!activeOutputs(outputs, error))
            return false;
        for (const RROutput output : outputs) {
            const Output info(XRRGetOutputInfo(display_, resources_.get(), output));
            names.emplace_back(info ? std::string(info->name, static_cast<std::size_t>(info->nameLen)) : "");
        }
        return true;
    }

    bool modes(std::size_t display, std::vector<DisplayMode>& modes, std::string& error) override
    {
        modes.clear();
        Output output;
        if (!outputOf(display, output, error))
            return false;
        for (int i = 0; i < output->nmode; ++i)
            if (const XRRModeInfo* info = modeInfo(output->modes[i]))
                modes.push_back(modeOf(*info));
        return true;
    }

    bool currentMode(std::size_t display, DisplayMode& mode, std::string& error) override
    {
        Output output;
        Crtc crtc;
        if (!crtcOf(display, output, crtc, error))
            return false;
        const XRRModeInfo* info = modeInfo(crtc->mode);
        if (!info) {
            error = "The display shows no mode.";
            return false;
        }
        mode = modeOf(*info);
        return true;
    }

    bool switchToMode(std::size_t display, const DisplayMode& mode, std::string& error) override
    {
        Output output;
        Crtc crtc;
        if (!crtcOf(display, output, crtc, error))
            return false;
        RRMode* const end = output->modes + output->nmode;
        if (mode.id == 0 || std::find(output->modes, end, static_cast<RRMode>(mode.id)) == end || !modeInfo(mode.id)) {
            error = "The display has no " + std::to_string(mode.width) + " x " + std::to_string(mode.height) + " mode.";
            return false;
        }
        if (crtc->mode == mode.id)
            return true;
        const XRRModeInfo& info = *modeInfo(mode.id);
        // Rotated by a quarter turn, the CRTC is as wide as the mode is high.
        const bool sideways = crtc->rotation & (RR_Rotate_90 | RR_Rotate_270);
        const int width = static_cast<int>(sideways ? info.height : info.width);
        const int height = static_cast<int>(sideways ? info.width : info.height);
        int screenWidth = 0, screenHeight = 0;
        screenSizeWith(output->crtc, crtc->x + width, crtc->y + height, screenWidth, screenHeight);
        int nowWidth = 0, nowHeight = 0;
        screenSize(nowWidth, nowHeight);
        const bool grows = screenWidth > nowWidth || screenHeight > nowHeight;
        XGrabServer(display_);
        ErrorTrap trap(display_);
        if (grows)
            setScreenSize(screenWidth, screenHeight);
        const Status status = XRRSetCrtcConfig(display_, resources_.get(), output->crtc, CurrentTime, crtc->x,
                                               crtc->y, mode.id, crtc->rotation, crtc->outputs,
                                               crtc->noutput);
        if (status == RRSetConfigSuccess && !grows)
            setScreenSize(screenWidth, screenHeight);
        XUngrabServer(display_);
        const bool answered = trap.check(error);
        if (status != RRSetConfigSuccess) {
            error = "The X server refused the display mode " + std::to_string(mode.width) + " x " + std::to_string(mode.height) + ".";
            return false;
        }
        return answered;
    }

    bool disableDisplay(std::size_t display, std::string& error) override
    {
        Output output;
        Crtc crtc;
        if (!crtcOf(display, output, crtc, error))
            return false;
        XGrabServer(display_);
        ErrorTrap trap(display_);
        const Status status =
            XRRSetCrtcConfig(display_, resources_.get(), output->crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
        XUngrabServer(display_);
        const bool answered = trap.check(error);
        if (status != RRSetConfigSuccess) {
            error = "The X server refused to turn the display off.";
            return false;
        }
        return answered;
    }

    bool gamma(std::size_t display, GammaRamp& ramp, std::string& error) override
    {
        Output output;
        Crtc crtc;
        if (!crtcOf(display, output, crtc, error) || !hasGamma(output->crtc, error))
            return false;
        XRRCrtcGamma* gamma = XRRGetCrtcGamma(display_, output->crtc);
        if (!gamma) {
            error = "The display's gamma ramp cannot be read.";
            return false;
        }
        const auto size = static_cast<std::size_t>(gamma->size);
        ramp.red.assign(gamma->red, gamma->red + size);
        ramp.green.assign(gamma->green, gamma->green + size);
        ramp.blue.assign(gamma->blue, gamma->blue + size);
        XRRFreeGamma(gamma);
        return true;
    }

    bool setGamma(std::size_t display, const GammaRamp& ramp, std::string& error) override
    {
        Output output;
        Crtc crtc;
        if (!crtcOf(display, output, crtc, error) || !hasGamma(output->crtc, error))
            return false;
        const int size = XRRGetCrtcGammaSize(display_, output->crtc);
        const auto count = static_cast<std::size_t>(size);
        if (ramp.red.size() != count || ramp.green.size() != count || ramp.blue.size() != count) {
            error = "The gamma ramp does not fit the display.";
            return false;
        }
        XRRCrtcGamma* gamma = XRRAllocGamma(size);
        std::copy(ramp.red.begin(), ramp.red.end(), gamma->red);
        std::copy(ramp.green.begin(), ramp.green.end(), gamma->green);
        std::copy(ramp.blue.begin(), ramp.blue.end(), gamma->blue);
        ErrorTrap trap(display_);
        XRRSetCrtcGamma(display_, output->crtc, gamma);
        XRRFreeGamma(gamma);
        return trap.check(error);
    }

private:
    // The outputs that show a picture, the primary one first; the resources are read again.
    bool activeOutputs(std::vector<RROutput>& outputs, std::string& error)
    {
        if (!unavailable_.empty()) {
            error = unavailable_;
            return false;
        }
        const Window root = DefaultRootWindow(display_);
        resources_.reset(XRRGetScreenResourcesCurrent(display_, root));
        if (!resources_) {
            error = "The X server did not tell its displays.";
            return false;
        }
        const RROutput primary = XRRGetOutputPrimary(display_, root);
        for (int i = 0; i < resources_->noutput; ++i) {
            const RROutput id = resources_->outputs[i];
            const Output output(XRRGetOutputInfo(display_, resources_.get(), id));
            if (!output || output->connection != RR_Connected || output->crtc == 0)
                continue;
            outputs.insert(id == primary ? outputs.begin() : outputs.end(), id);
        }
        return true;
    }

    bool outputOf(std::size_t display, Output& output, std::string& error)
    {
        std::vector<RROutput> outputs;
        if (!activeOutputs(outputs, error))
            return false;
        if (display >= outputs.size()) {
            error = "There is no display " + std::to_string(display + 1) + ".";
            return false;
        }
        output.reset(XRRGetOutputInfo(display_, resources_.get(), outputs[display]));
        if (!output) {
            error = "The display has gone.";
            return false;
        }
        return true;
    }

    bool crtcOf(std::size_t display, Output& output, Crtc& crtc, std::string& error)
    {
        if (!outputOf(display, output, error))
            return false;
        crtc.reset(XRRGetCrtcInfo(display_, resources_.get(), output->crtc));
        if (!crtc) {
            error = "The display has gone.";
            return false;
        }
        return true;
    }

    bool hasGamma(RRCrtc crtc, std::string& error)
    {
        if (XRRGetCrtcGammaSize(display_, crtc) > 0)
            return true;
        error = "The display has no gamma ramp.";
        return false;
    }

    const XRRModeInfo* modeInfo(RRMode id) const
    {
        for (int i = 0; i < resources_->nmode; ++i)
            if (resources_->modes[i].id == id)
                return &resources_->modes[i];
        return nullptr;
    }

    // The screen that holds every CRTC, the changed one ending at (right, bottom).
    void screenSizeWith(RRCrtc changed, int right, int bottom, int& width, int& height)
    {
        width = right;
        height = bottom;
        for (int i = 0; i < resources_->ncrtc; ++i) {
            const RRCrtc id = resources_->crtcs[i];
            if (id == changed)
                continue;
            const Crtc other(XRRGetCrtcInfo(display_, resources_.get(), id));
            if (!other || other->mode == 0)
                continue;
            width = std::max(width, other->x + static_cast<int>(other->width));
            height = std::max(height, other->y + static_cast<int>(other->height));
        }
    }

    // The root window's size now (Xlib's own figures follow only once it reads the server's events).
    void screenSize(int& width, int& height)
    {
        Window root = 0;
        int x = 0, y = 0;
        unsigned int w = 0, h = 0, border = 0, depth = 0;
        XGetGeometry(display_, DefaultRootWindow(display_), &root, &x, &y, &w, &h, &border, &depth);
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }

    // Keeps the screen's dots per millimetre.
    void setScreenSize(int width, int height)
    {
        int nowWidth = 0, nowHeight = 0;
        screenSize(nowWidth, nowHeight);
        if (width == nowWidth && height == nowHeight)
            return;
        const int screen = DefaultScreen(display_);
        const int millimetresWide = DisplayWidthMM(display_, screen) * width / std::max(1, DisplayWidth(display_, screen));
        const int millimetresHigh = DisplayHeightMM(display_, screen) * height / std::max(1, DisplayHeight(display_, screen));
        XRRSetScreenSize(display_, DefaultRootWindow(display_), width, height, std::max(1, millimetresWide),
                         std::max(1, millimetresHigh));
    }

    Display* display_ = nullptr;
    std::string unavailable_;
    Resources resources_;
};

}  // namespace

DisplayService* newRandRDisplays(const char* displayName)
{
    return new RandRDisplays(displayName);
}

}  // namespace platform
