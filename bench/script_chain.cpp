// One code press and release through the code coding target on a timeline of 10,000 instances
// (10 rows of 1,000), with a shown code window of 200 code buttons whose scripts form one chain:
// the first counts the instances, each next one shows the last one's result plus one. Measured
// from the press until the run the press started has ended on the main thread with every result
// on its button and the window, large enough for every button, has drawn them, the program held to
// 4 processors; the window has painted, and the scripts have run, once before the first press.
// The reference is a bare loop of the same chain: 200 blocks on 4 std::thread workers, each
// waiting for the one before it (the first counting the same records), their results written on
// the calling thread and drawn as the window draws its buttons: each button's picture made anew
// at twice the resolution (filled, outlined, its name and result as text) and put in the window's
// picture.
#include "scripting/script_manager.h"
#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"

#include "front_timeline.h"
#include "program_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr SInt32 kRows = 10;
constexpr SInt32 kPerRow = 1'000;
constexpr int kChain = 200;
constexpr int kProcessors = 4;

CFRef<CFStringRef> cf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// Holds the calling thread, and every thread it starts from then on, to the first 4 processors it
// may use; gives the old set back when it goes.
class FourProcessors {
public:
    FourProcessors()
    {
        sched_getaffinity(0, sizeof(old_), &old_);
        cpu_set_t four;
        CPU_ZERO(&four);
        for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < kProcessors; ++cpu)
            if (CPU_ISSET(cpu, &old_)) {
                CPU_SET(cpu, &four);
                ++kept;
            }
        sched_setaffinity(0, sizeof(four), &four);
    }
    ~FourProcessors() { sched_setaffinity(0, sizeof(old_), &old_); }

private:
    cpu_set_t old_;
};

// The shown timeline window, as long as its instances, with rows "Row 1" … "Row 10" of 1 s
// instances every 2 s.
Time_Line__* makeTimeline()
{
    Time_Line__* timeline = shownTimelineWithRows(kRows);
    timeline->set_c_FAKE_Source_Movie_DURATION_secs(2.0 * kPerRow + 10);
    timeline->Begin_Change();
    for (SInt32 row = 1; row <= kRows; ++row)
        for (SInt32 n = 0; n < kPerRow; ++n)
            timeline->Add_Instance(row, 2.0 * n, 2.0 * n + 1, 0, 0);
    timeline->End_Change();
    return timeline;
}

// Where the k-th button of the chain lies in the window.
CGRect chainFrame(int k) { return CGRectMake(100 + 90 * (k % 10), 10 + 30 * (k / 10), 80, 24); }

// A shown code window: "Row 5" to code, then B0 … B199 holding the chain of scripts.
class ChainWindow {
public:
    ChainWindow()
    {
        document_->makeWindowControllers();
        NSWindow* window = document_->p_windowController()->window();
        // Large enough for every button: the window draws all of them, as the bare loop does.
        window->setFrame_display(window->frameRectForContentRect(NSMakeRect(0, 0, 1100, 800)), true);
        window->makeKeyAndOrderFront();
        NSDocumentController::sharedDocumentController()->addDocument(document_);
        coded_ = addButton("Row 5", CGRectMake(10, 10, 80, 24));
        for (int k = 0; k < kChain; ++k) {
            CWButton* button = addButton("B" + std::to_string(k), chainFrame(k));
            const std::string script = k == 0 ? "SHOW COUNT (INSTANCES)" : "SHOW ((CODE \"B" + std::to_string(k - 1) + "\") + 1)";
            button->p_scriptData()->setScript_code(cf(script).get());
            chain_.push_back(button);
        }
    }
    ~ChainWindow()
    {
        NSDocumentController::sharedDocumentController()->removeDocument(document_);
        document_->p_windowController()->window()->close();
        document_->release();
    }
    CWButton* coded() const { return coded_; }
    bool drawn() const { return !platform::viewsNeedDisplay(document_->p_windowController()->window()); }
    const CWButton* last() const { return chain_.back(); }

private:
    CWButton* addButton(const std::string& name, CGRect frame)
    {
        CWButton* button = CWButton::init();
        button->setP_primaryName(cf(name).get());
        button->setP_codeButtonType(CWButtonType_Code);
        button->setP_frame(frame);
        document_->insertObject_inP_codeButtonsAtIndex(button, document_->countOfP_codeButtons());
        button->release();
        return button;
    }

    CodeWindowDocument_XB* document_ = new CodeWindowDocument_XB;
    CWButton* coded_ = nullptr;
    std::vector<CWButton*> chain_;
};

MutableCodingEffects_XB* effects(CWButton* button, bool press)
{
    MutableCodingEffects_XB* made = MutableCodingEffects_XB::init();
    CWButtonSetAdd(press ? made->p_mutableActivatedCodeButtons() : made->p_mutableDeactivatedButtons(), button);
    CFAutorelease(made);
    return made;
}

// Runs events until done() holds, waiting for each as the program's event loop does (a time limit
// to processEvents would drop the wait and spin); false after 20 s.
template <typename Done>
bool runEventsUntil(Done done)
{
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    QTimer wake;   // so that the bound is seen while no event comes
    wake.start(50);
    while (!done())
        if (std::chrono::steady_clock::now() > bound)
            return false;
        else
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

void BM_ChainOfScriptsAfterOneCodePress(benchmark::State& state)
{
    FourProcessors four;
    Time_Line__* timeline = makeTimeline();
    FrontTimeline delegate(timeline);
    auto target = CFRef<CodeCodingTarget_XB*>::adopt(CodeCodingTarget_XB::init());
    target->setP_delegate(&delegate);
    ChainWindow window;
    // Presses come to a window on screen: its first paint is over before the first press.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
    int finished = 0;
    script_controller_WX& scripts = script_controller_WX::sharedManager();
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        scriptDidFinishNoticeName(), &scripts, [&](const NSNotification&) { ++finished; });
    // Pressed and released in the gap after the n-th instance of "Row 5".
    const auto pressAndRelease = [&](int n) {
        for (const bool down : {true, false}) {
            timeline->set_view_start(2.0 * n + 1.2 + (down ? 0 : 0.5));
            target->f_processEffects_inGraph_atEventTime_afterTheFactButtons(effects(window.coded(), down), nullptr,
                                                                             GetCurrentEventTime(), nullptr);
        }
    };
    // The run the release asked for, 2 s later, ends before the next press; the last button shows
    // the chain's end.
    const auto settledRight = [&] {
        if (!runEventsUntil([&] { return !scripts.is_executing() && !scripts.hasPendingRequest(); }))
            return false;
        SInt32 instances = 0;
        for (SInt32 row = 1; row <= kRows; ++row)
            instances += timeline->Get_Number_Of_Instances_In_row_Abs(row);
        const std::string expected = std::to_string(instances + kChain - 1);
        return window.last()->p_output() && CFStringToUTF8(window.last()->p_output()) == expected;
    };
    // The scripts have run once before the first press: each text is parsed once, as in the
    // program, not at every press.
    pressAndRelease(0);
    if (!settledRight())
        state.SkipWithError("the first run did not end with every result on its button");
    finished = 0;
    int n = 1;
    for (auto _ : state) {
        NSAutoreleasePool pool;
        const int before = finished;
        pressAndRelease(n);
        const bool ended = runEventsUntil([&] { return finished > before && window.drawn(); });
        state.PauseTiming();
        const bool right = ended && settledRight();
        state.ResumeTiming();
        if (!right) {
            state.SkipWithError("the chain did not end with every result on its button");
            break;
        }
        ++n;
    }
    state.counters["runs per press"] = n > 1 ? static_cast<double>(finished) / (n - 1) : 0;
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    delete timeline;
}
// A press asks for a run and its release for one more, 2 s after the first: few iterations.
BENCHMARK(BM_ChainOfScriptsAfterOneCodePress)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// A button's picture: its fill, its outline, and its name over its result.
void drawButton(QImage& picture, const QString& name, const QString& result)
{
    QPainter painter(&picture);
    const QRect whole(QPoint(0, 0), picture.deviceIndependentSize().toSize());
    painter.fillRect(whole, QColor(70, 150, 230));
    painter.setPen(Qt::black);
    painter.drawRect(whole.adjusted(0, 0, -1, -1));
    painter.drawText(whole.adjusted(4, 1, -4, -whole.height() / 2), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.drawText(whole.adjusted(4, whole.height() / 2, -4, -1), Qt::AlignLeft | Qt::AlignVCenter, result);
}

void BM_BareChainOnFourThreads(benchmark::State& state)
{
    FourProcessors four;
    std::vector<double> records;
    for (SInt32 n = 0; n < kRows * kPerRow; ++n)
        records.push_back(2.0 * (n % kPerRow));
    QImage windowPicture(1000, 640, QImage::Format_ARGB32_Premultiplied);
    QPainter window(&windowPicture);
    // Made at twice the window's resolution, as the code window makes its buttons' pictures.
    QImage buttonPicture(160, 48, QImage::Format_ARGB32_Premultiplied);
    buttonPicture.setDevicePixelRatio(2);
    std::vector<QString> names;
    for (int k = 0; k < kChain; ++k)
        names.push_back(QStringLiteral("B") + QString::number(k));
    // The first text drawn loads the fonts: once per process, not per press.
    drawButton(buttonPicture, names[0], names[0]);
    for (auto _ : state) {
        std::vector<std::promise<double>> done(kChain);
        std::vector<std::shared_future<double>> results;
        for (auto& promise : done)
            results.push_back(promise.get_future().share());
        std::atomic<int> next{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < kProcessors; ++w)
            workers.emplace_back([&] {
                for (int k = next++; k < kChain; k = next++) {
                    double value = 0;
                    if (k == 0)
                        for (double start : records)
                            value += start >= 0;
                    else
                        value = results[static_cast<std::size_t>(k - 1)].get() + 1;
                    done[static_cast<std::size_t>(k)].set_value(value);
                }
            });
        for (std::thread& worker : workers)
            worker.join();
        for (int k = 0; k < kChain; ++k) {
            const CGRect frame = chainFrame(k);
            drawButton(buttonPicture, names[static_cast<std::size_t>(k)],
                       QString::number(results[static_cast<std::size_t>(k)].get()));
            window.drawImage(QPointF(frame.origin.x, frame.origin.y), buttonPicture);
        }
        benchmark::DoNotOptimize(windowPicture.bits());
    }
}
BENCHMARK(BM_BareChainOnFourThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInProgram(argc, argv);
}
