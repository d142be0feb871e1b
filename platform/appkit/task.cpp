// Programs run with an argument list over QProcess, waited for in short slices so that the output
// bound and the time-out are enforced while the program runs.
#include "platform/appkit/task.h"

#include <QtCore/QByteArray>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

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

}  // namespace

TaskResult runTask(const TaskRequest& request)
{
    TaskResult result;
    if (request.program.empty())
        return result;
    QStringList arguments;
    for (const std::string& argument : request.arguments)
        arguments << QString::fromStdString(argument);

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
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    process.setArguments(list);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

}  // namespace platform
