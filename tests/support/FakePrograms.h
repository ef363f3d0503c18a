#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

#include <cstdio>
#include <sys/stat.h>

// Small shell programs put on a test's own PATH in place of the desktop's (xdg-open and the like).
namespace fake_programs {

// Writes an executable `name` into `directory` that runs `body` under /bin/sh. With the C library
// rather than QFile: a test may write its programs before the application object exists, and no Qt
// object may come before it.
inline bool write(const QString &directory, const QString &name, const QByteArray &body)
{
    const QByteArray path = QFile::encodeName(QDir(directory).filePath(name));
    const QByteArray script = "#!/bin/sh\n" + body + "\n";
    std::FILE *file = std::fopen(path.constData(), "wb");
    if (!file)
        return false;
    const bool written =
        std::fwrite(script.constData(), 1, size_t(script.size()), file) == size_t(script.size());
    return std::fclose(file) == 0 && written && ::chmod(path.constData(), 0700) == 0;
}

// A program that writes its arguments, one a line, into `record` + ".args", then its environment
// (NUL-separated, as /proc shows it) into `record`, and exits with `status`. `record` appears whole
// and last.
inline bool writeRecorder(const QString &directory, const QString &name, const QString &record, int status)
{
    const QByteArray path = QFile::encodeName(record);
    return write(directory, name,
                 "printf '%s\\n' \"$@\" > '" + path +
                     ".args'\n"
                     "/bin/cat /proc/$$/environ > '" +
                     path +
                     ".tmp'\n"
                     "/bin/mv '" +
                     path + ".tmp' '" + path +
                     "'\n"
                     "exit " +
                     QByteArray::number(status));
}

// The environment a recorder wrote.
inline QProcessEnvironment recordedEnvironment(const QByteArray &record)
{
    QProcessEnvironment environment;
    for (const QByteArray &entry : record.split('\0')) {
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0)
            environment.insert(QString::fromLocal8Bit(entry.left(equals)),
                               QString::fromLocal8Bit(entry.mid(equals + 1)));
    }
    return environment;
}

} // namespace fake_programs
