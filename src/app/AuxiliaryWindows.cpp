#include "app/AuxiliaryWindows.h"

#include "app/AppearanceController.h"
#include "app/WindowRules.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QWidget *makeWindow(const char *identifier, const QString &title, const QStringList &lines)
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QLatin1String(identifier));
    window->setWindowTitle(title);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(28, 24, 28, 24);
    for (const QString &line : lines) {
        auto *label = new QLabel(line, window);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    window->resize(420, 220);
    return window;
}

} // namespace

BasicAuxiliaryWindows::~BasicAuxiliaryWindows()
{
    delete about_.data();
    delete help_.data();
}

void BasicAuxiliaryWindows::showAbout()
{
    if (!about_) {
        about_ = makeWindow(windows::aboutIdentifier, QStringLiteral("À propos d'Ombrevalte"),
                            {QStringLiteral("Ombrevalte"), QCoreApplication::applicationVersion()});
    }
    present(about_);
}

void BasicAuxiliaryWindows::showHelp()
{
    if (!help_)
        help_ = makeWindow(windows::helpIdentifier, QStringLiteral("Aide Ombrevalte"), {QStringLiteral("Aide Ombrevalte")});
    present(help_);
}

void BasicAuxiliaryWindows::present(QWidget *window)
{
    if (appearance_)
        appearance_->adoptApplicationAppearance(window);
    window->show();
    window->raise();
    window->activateWindow();
}
