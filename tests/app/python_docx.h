#pragma once
// Reads a Word document's tables with python3-docx, as another reader of the file would.

#include <QProcess>
#include <QString>

#include <unistd.h>

#include <string>

namespace desktop_test {

inline QString Python3() {
    return ::access("/usr/bin/python3", X_OK) == 0 ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

inline bool HasPythonDocx() {
    QProcess probe;
    probe.start(Python3(), {"-c", "import docx"});
    return probe.waitForFinished(60000) && probe.exitCode() == 0;
}

// "tables rows columns merged" for the document: how many tables it holds, the first one's rows and
// columns, and whether that table's first row is one merged cell ("True"/"False"); on a failure, what
// python printed.
inline std::string FirstTableShape(const QString& path) {
    const char* script =
        "import sys, docx\n"
        "d = docx.Document(sys.argv[1])\n"
        "t = d.tables\n"
        "print(len(t), len(t[0].rows), len(t[0].columns), t[0].cell(0, 0)._tc is t[0].cell(0, 1)._tc)\n";
    QProcess check;
    check.start(Python3(), {"-c", script, path});
    if (!check.waitForFinished(60000)) return "python3 did not finish";
    const QByteArray out = check.readAllStandardOutput().trimmed();
    return out.isEmpty() ? check.readAllStandardError().toStdString() : out.toStdString();
}

}  // namespace desktop_test
