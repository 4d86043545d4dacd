#pragma once
// Runs a list of child processes, a bounded number at a time, and keeps what each printed: the
// readers that judge converted files take seconds each, so a session's checks run side by side.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace desktop_test {

struct ChildRun {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Filled in by RunAll.
    bool finished = false;  // false: it did not start, or it outlived the time-out
    int exitCode = -1;
    QString output;  // standard output, then standard error
};

// Runs every child, at most `parallel` at once, each for at most timeoutMs.
inline void RunAll(std::vector<ChildRun>& runs, int parallel, int timeoutMs) {
    struct Running {
        std::unique_ptr<QProcess> process;
        size_t run = 0;
    };
    std::vector<Running> running;
    size_t next = 0;
    auto collect = [&runs](Running& slot, bool finished) {
        ChildRun& run = runs[slot.run];
        run.finished = finished;
        run.exitCode = finished ? slot.process->exitCode() : -1;
        run.output = QString::fromUtf8(slot.process->readAllStandardOutput() + slot.process->readAllStandardError());
    };
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < parallel) {
            Running slot{std::make_unique<QProcess>(), next};
            slot.process->setProcessEnvironment(runs[next].environment);
            slot.process->start(runs[next].program, runs[next].arguments);
            ++next;
            if (!slot.process->waitForStarted(10000)) {
                collect(slot, false);
                continue;
            }
            running.push_back(std::move(slot));
        }
        // The oldest child is waited for; the others keep running meanwhile.
        Running& oldest = running.front();
        const bool done = oldest.process->waitForFinished(timeoutMs);
        if (!done) {
            oldest.process->kill();
            oldest.process->waitForFinished(10000);
        }
        collect(oldest, done && oldest.process->exitStatus() == QProcess::NormalExit);
        running.erase(running.begin());
    }
}

}  // namespace desktop_test
