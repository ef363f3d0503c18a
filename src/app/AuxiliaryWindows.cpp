#include "app/AuxiliaryWindows.h"

#include "app/AppearanceController.h"
#include "app/WindowRules.h"
#include "design/QVAccessible.h"
#include "state/ProgramLauncher.h"
#include "views/help/AboutView.h"
#include "views/help/HelpCenterView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace

HelpAuxiliaryWindows::HelpAuxiliaryWindows(const AppearanceController *appearance, QUrl siteUrl,
                                           std::shared_ptr<ProgramLauncher> launcher)
    : m_appearance(appearance), m_siteUrl(std::move(siteUrl)), m_launcher(std::move(launcher))
{}

HelpAuxiliaryWindows::~HelpAuxiliaryWindows()
{
    delete m_about.data();
    delete m_help.data();
}

QWidget *HelpAuxiliaryWindows::makeWindow(const char *identifier, const QString &title, QWidget *content)
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QLatin1String(identifier));
    window->setWindowTitle(title);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->addActions(m_shared);
    return window;
}

void HelpAuxiliaryWindows::shareActions(const QList<QAction *> &actions)
{
    for (QWidget *window : {m_about.data(), m_help.data()}) {
        if (!window)
            continue;
        for (QAction *action : std::as_const(m_shared))
            window->removeAction(action);
        window->addActions(actions);
    }
    m_shared = actions;
}

void HelpAuxiliaryWindows::showAbout()
{
    if (m_about) {
        present(m_about, m_about->findChild<AboutView *>());
        return;
    }
    auto *view = new AboutView(m_siteUrl.host());
    QObject::connect(view, &AboutView::helpRequested, view, [this] { showHelp(); });
    QObject::connect(view, &AboutView::siteRequested, view, [this] { openSite(); });
    QWidget *window = makeWindow(windows::aboutIdentifier, QStringLiteral("À propos d'Ombrevalte"), view);
    // A dialog to screen readers, which read a dialog's texts as it opens (the version, the tagline),
    // where of a plain window they read the title alone.
    QVAccessible::describe(window, QAccessible::Dialog, window->windowTitle());
    // Fixed size: the application's window guard gives it a title and a close button only.
    window->setFixedSize(560, 640);
    centreOnScreen(window);
    m_about = window;
    present(window, view);
}

void HelpAuxiliaryWindows::showHelp()
{
    if (m_help) {
        present(m_help, m_help->findChild<HelpCenterView *>());
        return;
    }
    auto *view = new HelpCenterView;
    QObject::connect(view, &HelpCenterView::aboutRequested, view, [this] { showAbout(); });
    QObject::connect(view, &HelpCenterView::siteRequested, view, [this] { openSite(); });
    QWidget *window = makeWindow(windows::helpIdentifier, QStringLiteral("Aide Ombrevalte"), view);
    window->setMinimumSize(880, 600);
    window->resize(1000, 720);
    centreOnScreen(window);
    m_help = window;
    present(window, view);
}

void HelpAuxiliaryWindows::present(QWidget *window, QWidget *focusHolder)
{
    if (m_appearance)
        m_appearance->adoptApplicationAppearance(window);
    // Qt gives the focus to the first text field when a window without a focused widget is
    // activated; the view itself holds it instead, now and once more after activation.
    if (focusHolder)
        focusHolder->setFocus(Qt::OtherFocusReason);
    window->show();
    window->raise();
    window->activateWindow();
    if (focusHolder) {
        QTimer::singleShot(0, focusHolder, [focusHolder] { focusHolder->setFocus(Qt::OtherFocusReason); });
    }
}

void HelpAuxiliaryWindows::openSite()
{
    if (m_siteUrl.isValid() && m_launcher)
        m_launcher->openUrlDetached(m_siteUrl);
}
