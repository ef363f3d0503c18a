#include "app/MenuCommands.h"

#include "app/AuxiliaryWindows.h"
#include "state/RadarViewModel.h"
#include "state/Services.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

MenuCommands::MenuCommands(QMenuBar &menuBar, RadarViewModel &viewModel, UpdateService &updates,
                           AuxiliaryWindows &auxiliary, QUrl siteUrl, std::function<void()> showMain, QObject *parent)
    : QObject(parent), viewModel_(viewModel), updates_(updates)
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
    checkUpdates_ = add(app, "action.checkUpdates", QStringLiteral("Vérifier les mises à jour…"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), QStringLiteral("Ctrl+Maj+U"));
    connect(checkUpdates_, &QAction::triggered, this, onMain([this] { updates_.checkManually(); }));
    app->addSeparator();
    QAction *quit = add(app, "action.quit", QStringLiteral("Quitter Ombrevalte"),
                        QKeySequence(Qt::CTRL | Qt::Key_Q), QStringLiteral("Ctrl+Q"));
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    QMenu *network = menuBar.addMenu(QStringLiteral("Réseau"));
    network->setObjectName(QStringLiteral("menu.network"));
    scan_ = add(network, "action.scan", QStringLiteral("Scanner le réseau"), QKeySequence(Qt::CTRL | Qt::Key_R),
                QStringLiteral("Ctrl+R"));
    connect(scan_, &QAction::triggered, this, onMain([this] { viewModel_.startScan(); }));
    stopScan_ = add(network, "action.stopScan", QStringLiteral("Arrêter le scan"),
                    QKeySequence(Qt::CTRL | Qt::Key_Period), QStringLiteral("Ctrl+."));
    connect(stopScan_, &QAction::triggered, this, onMain([this] { viewModel_.discovery().stopScan(); }));
    network->addSeparator();
    demo_ = add(network, "action.demo", QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
                QStringLiteral("Ctrl+Maj+D"));
    connect(demo_, &QAction::triggered, this, onMain([this] {
        if (viewModel_.isDemo())
            viewModel_.exitDemo();
        else
            viewModel_.loadDemo();
    }));
    clearFilters_ = add(network, "action.clearFilters", QStringLiteral("Effacer les filtres"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), QStringLiteral("Ctrl+Maj+L"));
    connect(clearFilters_, &QAction::triggered, this, [this] {
        viewModel_.setSearchText(QString());
        viewModel_.setSelectedFamily(std::nullopt);
    });
    network->addSeparator();
    closeDetail_ = add(network, "action.closeDetail", QStringLiteral("Fermer la fiche"), QKeySequence(Qt::Key_Escape),
                       QStringLiteral("Échap"));
    closePanel_ = [this] { viewModel_.setSelectedDeviceID(std::nullopt); };
    connect(closeDetail_, &QAction::triggered, this, [this] { closePanel_(); });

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

    windowWide_ = {checkUpdates_, quit, scan_, stopScan_, demo_, helpItem};

    connect(&viewModel_, &RadarViewModel::changed, this, &MenuCommands::refresh);
    connect(&updates_, &UpdateService::outcomeChanged, this, &MenuCommands::refresh);
    connect(network, &QMenu::aboutToShow, this, &MenuCommands::refresh);
    refresh();
}

QAction *MenuCommands::add(QMenu *menu, const char *objectName, const QString &title, const QKeySequence &keys,
                           const QString &keysText)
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
    const bool scanning = viewModel_.isScanActive();
    checkUpdates_->setEnabled(!updates_.isChecking());
    scan_->setEnabled(!scanning);
    stopScan_->setEnabled(scanning);
    const QString demoTitle =
        viewModel_.isDemo() ? QStringLiteral("Quitter la démonstration") : QStringLiteral("Charger la démonstration");
    demo_->setText(demoTitle + QLatin1Char('\t') + shortcutText(demo_));
    clearFilters_->setEnabled(viewModel_.hasActiveFilters());
    closeDetail_->setEnabled(viewModel_.selectedDeviceID().has_value());
}
