#pragma once

#include <QList>
#include <QPointer>
#include <QUrl>

#include <memory>

class AppearanceController;
class ProgramLauncher;
class QAction;
class QWidget;

// Brings the About and help windows forward, creating them on first use and reusing them after.
class AuxiliaryWindows {
public:
    virtual ~AuxiliaryWindows() = default;
    virtual void showAbout() = 0;
    virtual void showHelp() = 0;
    // Commands whose shortcuts these windows carry as well as the main window.
    virtual void shareActions(const QList<QAction *> &actions) { (void)actions; }
    // Opens the author's site in the browser.
    virtual void openSite() {}
};

// The help centre and the About window. Each is built on first use, centred that once, and only
// hidden when closed, so its place and the help centre's search and topic survive; every showing
// re-applies the application's appearance, raises and activates it, and leaves no text field
// holding the keyboard focus.
class HelpAuxiliaryWindows : public AuxiliaryWindows {
public:
    HelpAuxiliaryWindows(const AppearanceController *appearance, QUrl siteUrl,
                         std::shared_ptr<ProgramLauncher> launcher);
    ~HelpAuxiliaryWindows() override;

    void showAbout() override;
    void showHelp() override;
    void shareActions(const QList<QAction *> &actions) override;
    void openSite() override;

private:
    QWidget *makeWindow(const char *identifier, const QString &title, QWidget *content);
    void present(QWidget *window, QWidget *focusHolder);

    const AppearanceController *m_appearance;
    QUrl m_siteUrl;
    std::shared_ptr<ProgramLauncher> m_launcher;
    QPointer<QWidget> m_about;
    QPointer<QWidget> m_help;
    QList<QAction *> m_shared;
};
