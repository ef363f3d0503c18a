#include "app/MenuCommands.h"

#include "app/AuxiliaryWindows.h"
#include "state/RadarViewModel.h"
#include "state/Services.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

MenuCommands::MenuCommands(QMenuBar &menuBar, RadarViewModel &viewModel, UpdateService &updates,
                           AuxiliaryWindows &auxiliary, QUrl siteUrl, std::function<void()> showMain,
                           QObject *parent)
    : QObject(parent), m_viewModel(viewModel), m_updates(updates)
{
    // Acting on the main window's content from another window shows that window.
    const auto onMain = [showMain = std::move(showMain)](std::function<void()> act) {
        return [showMain, act = std::move(act)] {
            if (showMain)
                showMain();
            act();
        };
    };

    // The application menu. There is no New item.
    QMenu *app = menuBar.addMenu(QStringLiteral("Ombrevalte"));
    app->setObjectName(QStringLiteral("menu.application"));
    QAction *about = add(app, "action.about", QStringLiteral("À propos d'Ombrevalte"), {}, {});
    connect(about, &QAction::triggered, this, [&auxiliary] { auxiliary.showAbout(); });
    m_checkUpdates = add(app, "action.checkUpdates", QStringLiteral("Vérifier les mises à jour…"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), QStringLiteral("Ctrl+Maj+U"));
    connect(m_checkUpdates, &QAction::triggered, this, onMain([this] { m_updates.checkManually(); }));
    app->addSeparator();
    QAction *quit = add(app, "action.quit", QStringLiteral("Quitter Ombrevalte"),
                        QKeySequence(Qt::CTRL | Qt::Key_Q), QStringLiteral("Ctrl+Q"));
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    QMenu *network = menuBar.addMenu(QStringLiteral("Réseau"));
    network->setObjectName(QStringLiteral("menu.network"));
    m_scan = add(network, "action.scan", QStringLiteral("Scanner le réseau"),
                 QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("Ctrl+R"));
    connect(m_scan, &QAction::triggered, this, onMain([this] { m_viewModel.startScan(); }));
    m_stopScan = add(network, "action.stopScan", QStringLiteral("Arrêter le scan"),
                     QKeySequence(Qt::CTRL | Qt::Key_Period), QStringLiteral("Ctrl+."));
    connect(m_stopScan, &QAction::triggered, this, onMain([this] { m_viewModel.discovery().stopScan(); }));
    network->addSeparator();
    m_demo = add(network, "action.demo", QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
                 QStringLiteral("Ctrl+Maj+D"));
    connect(m_demo, &QAction::triggered, this, onMain([this] {
                if (m_viewModel.isDemo())
                    m_viewModel.exitDemo();
                else
                    m_viewModel.loadDemo();
            }));
    m_clearFilters = add(network, "action.clearFilters", QStringLiteral("Effacer les filtres"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), QStringLiteral("Ctrl+Maj+L"));
    connect(m_clearFilters, &QAction::triggered, this, [this] {
        m_viewModel.setSearchText(QString());
        m_viewModel.setSelectedFamily(std::nullopt);
    });
    network->addSeparator();
    m_closeDetail = add(network, "action.closeDetail", QStringLiteral("Fermer la fiche"),
                        QKeySequence(Qt::Key_Escape), QStringLiteral("Échap"));
    m_closePanel = [this] { m_viewModel.setSelectedDeviceID(std::nullopt); };
    connect(m_closeDetail, &QAction::triggered, this, [this] { m_closePanel(); });

    QMenu *help = menuBar.addMenu(QStringLiteral("Aide"));
    help->setObjectName(QStringLiteral("menu.help"));
    QAction *helpItem = add(help, "action.help", QStringLiteral("Aide Ombrevalte"),
                            QKeySequence(Qt::CTRL | Qt::Key_Question), QStringLiteral("Ctrl+?"));
    connect(helpItem, &QAction::triggered, this, [&auxiliary] { auxiliary.showHelp(); });
    QAction *faq = add(help, "action.faq", QStringLiteral("FAQ illustrée"), {}, {});
    connect(faq, &QAction::triggered, this, [&auxiliary] { auxiliary.showHelp(); });
    help->addSeparator();
    QAction *site = add(help, "action.site", QStringLiteral("Site de Orvandel Pradeck"), {}, {});
    site->setEnabled(siteUrl.isValid());
    connect(site, &QAction::triggered, this, [&auxiliary] { auxiliary.openSite(); });

    m_windowWide = {m_checkUpdates, quit, m_scan, m_stopScan, m_demo, helpItem};

    connect(&m_viewModel, &RadarViewModel::changed, this, &MenuCommands::refresh);
    connect(&m_updates, &UpdateService::outcomeChanged, this, &MenuCommands::refresh);
    connect(network, &QMenu::aboutToShow, this, &MenuCommands::refresh);
    refresh();
}

QAction *MenuCommands::add(QMenu *menu, const char *objectName, const QString &title,
                           const QKeySequence &keys, const QString &keysText)
{
    auto *action = menu->addAction(title);
    action->setObjectName(QLatin1String(objectName));
    action->setShortcut(keys);
    // The shown shortcut uses the French key names ("Maj" for Shift) whatever Qt's translations.
    action->setProperty("shortcutText", keysText);
    if (!keysText.isEmpty())
        action->setText(title + QLatin1Char('\t') + keysText);
    return action;
}

QString MenuCommands::title(const QAction *action)
{
    return action->text().section(QLatin1Char('\t'), 0, 0);
}

QString MenuCommands::shortcutText(const QAction *action)
{
    return action->property("shortcutText").toString();
}

void MenuCommands::refresh()
{
    const bool scanning = m_viewModel.isScanActive();
    m_checkUpdates->setEnabled(!m_updates.isChecking());
    m_scan->setEnabled(!scanning);
    m_stopScan->setEnabled(scanning);
    const QString demoTitle = m_viewModel.isDemo() ? QStringLiteral("Quitter la démonstration")
                                                   : QStringLiteral("Charger la démonstration");
    m_demo->setText(demoTitle + QLatin1Char('\t') + shortcutText(m_demo));
    m_clearFilters->setEnabled(m_viewModel.hasActiveFilters());
    m_closeDetail->setEnabled(m_viewModel.selectedDeviceID().has_value());
}
