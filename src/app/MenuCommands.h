#pragma once

#include <QObject>
#include <QUrl>

class AuxiliaryWindows;
class QAction;
class QMenuBar;
class RadarViewModel;
class UpdateService;

// The menu bar's commands with their shortcuts and enabled states. Titles and states follow the
// view model and the update checker as they change.
class MenuCommands : public QObject {
    Q_OBJECT
public:
    MenuCommands(QMenuBar &menuBar, RadarViewModel &viewModel, UpdateService &updates, AuxiliaryWindows &auxiliary,
                 QUrl siteUrl, QObject *parent = nullptr);

    // Re-reads every title and enabled state.
    void refresh();

    // The title of an action as shown, without its shortcut text.
    static QString title(const QAction *action);
    // The shortcut text shown next to an action.
    static QString shortcutText(const QAction *action);

private:
    QAction *add(class QMenu *menu, const char *objectName, const QString &title, const QKeySequence &keys,
                 const QString &keysText);

    RadarViewModel &viewModel_;
    UpdateService &updates_;
    QAction *checkUpdates_ = nullptr;
    QAction *scan_ = nullptr;
    QAction *stopScan_ = nullptr;
    QAction *demo_ = nullptr;
    QAction *clearFilters_ = nullptr;
    QAction *closeDetail_ = nullptr;
};
