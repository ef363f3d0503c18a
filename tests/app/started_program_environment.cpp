// The whole program, started as a user would start it, opens its author's site: the handler it starts
// must see the user's environment, and none of the variables the program sets for its own toolkit.
// Exit 0 when it does, 1 with the reason otherwise.
#include "FakePrograms.h"

#include "app/Entry.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    (void)argc;
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QString record = home.filePath(QStringLiteral("record"));
    if (!fake_programs::writeRecorder(home.path(), QStringLiteral("xdg-open"), record, 0))
        return 1;
    // The user's own session: a PATH that leads to the fake handler, a mark, and a clean home; none
    // of the variables the program sets for itself.
    qputenv("PATH", QFile::encodeName(home.path()) + ":/usr/bin:/bin");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("OMBREVALTE_TEST_MARK", "de l'utilisateur");
    for (const char *own : {"QT_NO_GUI_THREADPOOL", "QT_WAYLAND_FRAME_CALLBACK_TIMEOUT"})
        qunsetenv(own);

    std::vector<QByteArray> arguments{argv[0], "--demo", "--no-update-check"};
    std::vector<char *> pointers;
    for (QByteArray &argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    int count = int(arguments.size());

    QString failure;
    ombrevalte_entry::Hooks hooks;
    hooks.mainWindowShown = [&](QWidget &main) {
        QTimer::singleShot(0, &main, [&] {
            auto *site = main.window()->findChild<QAction *>(QStringLiteral("action.site"));
            if (!site || !site->isEnabled())
                failure = QStringLiteral("no enabled action.site in the main window");
            else {
                site->trigger();
                if (!QTest::qWaitFor([&] { return QFile::exists(record); }, 20000))
                    failure = QStringLiteral("the site's handler never ran");
            }
            QApplication::closeAllWindows();
            QCoreApplication::exit(0);
        });
    };
    ombrevalte_entry::run(count, pointers.data(), hooks);
    if (failure.isEmpty()) {
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            failure = QStringLiteral("no record");
        const QProcessEnvironment seen = fake_programs::recordedEnvironment(file.readAll());
        if (seen.value(QStringLiteral("OMBREVALTE_TEST_MARK")) != QStringLiteral("de l'utilisateur"))
            failure = QStringLiteral("the handler lost the user's environment");
        for (const char *own : {"QT_NO_GUI_THREADPOOL", "QT_WAYLAND_FRAME_CALLBACK_TIMEOUT",
                                "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"})
            if (seen.contains(QString::fromLatin1(own)))
                failure = QStringLiteral("the handler got the program's own ") + QString::fromLatin1(own);
    }
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "FAIL %s\n", qPrintable(failure));
        return 1;
    }
    return 0;
}
