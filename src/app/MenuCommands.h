#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class AuxiliaryWindows;
class QAction;
class QMenuBar;
class RadarViewModel;
class UpdateService;

// The menu bar's commands with their shortcuts and enabled states. Titles and states follow the
// view model and the update checker as they change.
//
// The menu bar lives in the main window, but the commands that make sense anywhere (scan, stop, the
// demonstration, help, the update check, quit) are also offered to the other windows of the
// application (`windowWideActions`), whose shortcuts then work there too. Those that act on what the
// main window shows bring it forward first (`showMain`), which is also how a user who closed the
// main window while the help or About window stayed open gets it back.
class MenuCommands : public QObject {
    Q_OBJECT
public:
    MenuCommands(QMenuBar &menuBar, RadarViewModel &viewModel, UpdateService &updates,
                 AuxiliaryWindows &auxiliary, QUrl siteUrl, std::function<void()> showMain = {},
                 QObject *parent = nullptr);

    // The commands whose shortcuts every window of the application carries.
    QList<QAction *> windowWideActions() const { return m_windowWide; }

    // Re-reads every title and enabled state.
    void refresh();
    // What "Fermer la fiche" (Escape) does; clearing the selection until the main window says how its
    // panel closes.
    void setCloseDetail(std::function<void()> close) { m_closePanel = std::move(close); }

    // The title of an action as shown, without its shortcut text.
    static QString title(const QAction *action);
    // The shortcut text shown next to an action.
    static QString shortcutText(const QAction *action);

private:
    QAction *add(class QMenu *menu, const char *objectName, const QString &title, const QKeySequence &keys,
                 const QString &keysText);

    RadarViewModel &m_viewModel;
    UpdateService &m_updates;
    QAction *m_checkUpdates = nullptr;
    QAction *m_scan = nullptr;
    QAction *m_stopScan = nullptr;
    QAction *m_demo = nullptr;
    QAction *m_clearFilters = nullptr;
    QAction *m_closeDetail = nullptr;
    std::function<void()> m_closePanel;
    QList<QAction *> m_windowWide;
};
