// Programs run with an argument list over QProcess, waited for in short slices so that the output
// bound and the time-out are enforced while the program runs.
#include "platform/appkit/services/task.h"

#include <QtCore/QByteArray>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <algorithm>

namespace platform {

namespace {

constexpr int kStartMilliseconds = 10000;
constexpr qint64 kSliceMilliseconds = 50;
constexpr int kKillMilliseconds = 5000;
constexpr double kLongestTimeoutSeconds = 1e9;

// Appends as much of data as fits under the limit; false when some had to be dropped.
bool appendBounded(std::string& to, const QByteArray& data, std::size_t limit)
{
    std::size_t room = limit > to.size() ? limit - to.size() : 0;
    std::size_t size = static_cast<std::size_t>(data.size());
    to.append(data.constData(), std::min(room, size));
    return size <= room;
}

void collect(QProcess& process, const TaskRequest& request, TaskResult& result)
{
    bool outputFits = appendBounded(result.output, process.readAllStandardOutput(), request.outputLimit);
    bool errorFits = appendBounded(result.errorOutput, process.readAllStandardError(), request.outputLimit);
    if (!outputFits || !errorFits)
        result.outputTruncated = true;
}

QStringList argumentList(const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    return list;
}

// One program run asynchronously: it deletes itself after reporting its end.
class AsynchronousTask : public QObject {
public:
    AsynchronousTask(TaskRequest request, std::function<void(const TaskResult&)> onEnd)
        : request_(std::move(request)), onEnd_(std::move(onEnd))
    {
        process_.setStandardInputFile(QProcess::nullDevice());
        if (!request_.workingDirectory.empty())
            process_.setWorkingDirectory(QString::fromStdString(request_.workingDirectory));
        connect(&process_, &QProcess::readyReadStandardOutput, this, &AsynchronousTask::collectOutput);
        connect(&process_, &QProcess::readyReadStandardError, this, &AsynchronousTask::collectOutput);
        connect(&process_, &QProcess::started, this, [this] { result_.launched = true; });
        connect(&process_, &QProcess::finished, this, &AsynchronousTask::end);
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                end();
        });
        timeout_.setSingleShot(true);
        connect(&timeout_, &QTimer::timeout, this, [this] {
            result_.timedOut = true;
            process_.kill();
        });
    }

    void start()
    {
        if (request_.program.empty()) {
            QTimer::singleShot(0, this, &AsynchronousTask::end);
            return;
        }
        const double seconds = std::clamp(request_.timeoutSeconds, 0.0, kLongestTimeoutSeconds);
        timeout_.start(static_cast<int>(std::min(seconds * 1000, 2147483647.0)));
        process_.start(QString::fromStdString(request_.program), argumentList(request_.arguments), QIODevice::ReadOnly);
    }

private:
    void collectOutput()
    {
        collect(process_, request_, result_);
        if (result_.outputTruncated)
            process_.kill();
    }

    void end()
    {
        if (ended_)
            return;
        ended_ = true;
        timeout_.stop();
        collect(process_, request_, result_);
        if (result_.launched && !result_.timedOut && !result_.outputTruncated && process_.exitStatus() == QProcess::NormalExit)
            result_.exitStatus = process_.exitCode();
        // A failed start is told from inside QProcess::start: the report always waits for the loop.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const std::function<void(const TaskResult&)> onEnd = std::move(onEnd_);
                const TaskResult result = result_;
                deleteLater();
                if (onEnd)
                    onEnd(result);
            },
            Qt::QueuedConnection);
    }

    TaskRequest request_;
    std::function<void(const TaskResult&)> onEnd_;
    TaskResult result_;
    QProcess process_;
    QTimer timeout_;
    bool ended_ = false;
};

}  // namespace

void runTaskAsynchronously(const TaskRequest& request, std::function<void(const TaskResult&)> onEnd)
{
    (new AsynchronousTask(request, std::move(onEnd)))->start();
}

TaskResult runTask(const TaskRequest& request)
{
    TaskResult result;
    if (request.program.empty())
        return result;
    const QStringList arguments = argumentList(request.arguments);
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    if (!request.workingDirectory.empty())
        process.setWorkingDirectory(QString::fromStdString(request.workingDirectory));
    process.start(QString::fromStdString(request.program), arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(kStartMilliseconds))
        return result;
    result.launched = true;

    double seconds = std::clamp(request.timeoutSeconds, 0.0, kLongestTimeoutSeconds);
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    while (process.state() != QProcess::NotRunning && !result.outputTruncated) {
        if (deadline.hasExpired()) {
            result.timedOut = true;
            break;
        }
        process.waitForFinished(static_cast<int>(std::min(deadline.remainingTime(), kSliceMilliseconds)));
        collect(process, request, result);
    }
    bool killed = process.state() != QProcess::NotRunning;
    if (killed) {
        process.kill();
        process.waitForFinished(kKillMilliseconds);
    }
    collect(process, request, result);
    if (!killed && process.exitStatus() == QProcess::NormalExit)
        result.exitStatus = process.exitCode();
    return result;
}

bool startDetachedTask(const std::string& program, const std::vector<std::string>& arguments)
{
    if (program.empty())
        return false;
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(argumentList(arguments));
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

}  // namespace platform
