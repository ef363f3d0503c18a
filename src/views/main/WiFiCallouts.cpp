#include "views/main/WiFiCallouts.h"

#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/main/PopoverParts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QString dismissibleTitle = QStringLiteral("Connexion impossible");
}

WiFiCallout::WiFiCallout(const QString &icon, const QVColor &tint, const QString &title,
                         const QString &message, QWidget *parent)
    : QWidget(parent), m_tint(tint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(9, 9, 9, 9);
    row->setSpacing(7);
    row->addWidget(new SymbolView(icon, 9, tint, this), 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = popover::text(title, 9.5, QVFonts::Weight::semibold, tint, this);
    m_title->setObjectName(QStringLiteral("calloutTitle"));
    m_message = popover::text(message, 8.6, QVFonts::Weight::regular, QVTheme::textSecondary, this);
    m_message->setObjectName(QStringLiteral("calloutMessage"));
    m_message->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    row->addLayout(texts, 1);

    CapsuleButton::Style cross = popover::plainText(7, QVFonts::Weight::bold, QVTheme::textTertiary);
    cross.symbol = QStringLiteral("xmark");
    cross.symbolSize = 7;
    cross.paddingV = 0;
    m_close = new CapsuleButton(QString(), cross, this);
    m_close->setObjectName(QStringLiteral("calloutClose"));
    m_close->setToolTip(QString());
    m_close->setAccessibleName(QStringLiteral("Fermer"));
    // A hidden widget takes no clicks and no focus; its place is kept so every callout lines up.
    QSizePolicy keep = m_close->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_close->setSizePolicy(keep);
    m_close->setVisible(title == dismissibleTitle);
    row->addWidget(m_close, 0, Qt::AlignTop);
    connect(m_close, &QAbstractButton::clicked, this, &WiFiCallout::dismissRequested);
}

QString WiFiCallout::title() const
{
    return m_title->text();
}
QString WiFiCallout::message() const
{
    return m_message->text();
}

void WiFiCallout::setMessage(const QString &message)
{
    m_message->setText(message);
}

bool WiFiCallout::isDismissible() const
{
    return !m_close->isHidden();
}

void WiFiCallout::paintBackground(QPainter &painter, const QRectF &rect, double radius, const QVColor &tint,
                                  double fillOpacity, double strokeOpacity, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(QVPaint::roundedRect(rect, radius), tint.withOpacity(fillOpacity).resolve(scheme));
    QVPaint::strokeInside(painter, rect, radius, 0.8, tint.withOpacity(strokeOpacity).resolve(scheme));
    painter.restore();
}

void WiFiCallout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter, QRectF(rect()), 10, m_tint, 0.055, 0.15, QVAppearance::schemeOf(this));
}

WiFiLocationCallout::WiFiLocationCallout(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(7);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(5);
    heading->addWidget(new SymbolView(QStringLiteral("location.slash.fill"), 9, QVTheme::amber, this));
    heading->addWidget(popover::text(QStringLiteral("Autorisation Localisation requise"), 10,
                                     QVFonts::Weight::semibold, QVTheme::amber, this));
    heading->addStretch(1);
    column->addLayout(heading);

    auto *message =
        popover::text(QStringLiteral("Le système masque le nom des réseaux sans cette autorisation. "
                                     "Ombrevalte ne collecte ni n'enregistre aucune position."),
                      8.8, QVFonts::Weight::regular, QVTheme::textSecondary, this);
    message->setWordWrap(true);
    column->addWidget(message);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(7);
    CapsuleButton::Style permission = popover::plainText(9, QVFonts::Weight::semibold, QVTheme::amber);
    permission.paddingH = 9;
    permission.paddingV = 5;
    permission.fill = QVTheme::amber.withOpacity(0.1);
    permission.stroke = QVTheme::amber.withOpacity(0.22);
    m_permission = new CapsuleButton(permissionTitle(WiFiLocationStatus::notDetermined), permission, this);
    m_permission->setObjectName(QStringLiteral("locationPermissionButton"));
    auto *settings =
        new CapsuleButton(QStringLiteral("Réglages Localisation…"),
                          popover::plainText(8.6, QVFonts::Weight::medium, QVTheme::textTertiary), this);
    settings->setObjectName(QStringLiteral("locationSettingsButton"));
    buttons->addWidget(m_permission);
    buttons->addWidget(settings);
    buttons->addStretch(1);
    column->addLayout(buttons);

    connect(m_permission, &QAbstractButton::clicked, this, &WiFiLocationCallout::permissionClicked);
    connect(settings, &QAbstractButton::clicked, this, &WiFiLocationCallout::settingsClicked);
}

QString WiFiLocationCallout::permissionTitle(WiFiLocationStatus status)
{
    return status == WiFiLocationStatus::notDetermined ? QStringLiteral("Autoriser")
                                                       : QStringLiteral("Ouvrir les Réglages");
}

void WiFiLocationCallout::setLocationStatus(WiFiLocationStatus status)
{
    m_permission->setText(permissionTitle(status));
    m_permission->updateGeometry();
}

void WiFiLocationCallout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    WiFiCallout::paintBackground(painter, QRectF(rect()), 11, QVTheme::amber, 0.055, 0.16,
                                 QVAppearance::schemeOf(this));
}
