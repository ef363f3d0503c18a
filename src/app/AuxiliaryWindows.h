#pragma once

#include <QObject>
#include <QPointer>

class AppearanceController;
class QWidget;

// Brings the About and help windows forward, creating them on first use and reusing them after.
class AuxiliaryWindows {
public:
    virtual ~AuxiliaryWindows() = default;
    virtual void showAbout() = 0;
    virtual void showHelp() = 0;
};

// Plain stand-ins until the help centre and the About window exist: each is a window with the
// right identifier and title, kept when closed.
class BasicAuxiliaryWindows : public AuxiliaryWindows {
public:
    explicit BasicAuxiliaryWindows(const AppearanceController *appearance) : appearance_(appearance) {}
    ~BasicAuxiliaryWindows() override;

    void showAbout() override;
    void showHelp() override;

private:
    void present(QWidget *window);

    const AppearanceController *appearance_;
    QPointer<QWidget> about_;
    QPointer<QWidget> help_;
};
