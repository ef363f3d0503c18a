#include "views/main/DemoBanner.h"

#include "design/QVAppearance.h"
#include "design/QVFocusRing.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "design/SymbolView.h"
#include "views/main/DashboardWidgets.h"

#include <QHBoxLayout>
#include <QPainter>

using QVFonts::Design;
using QVFonts::Weight;

DemoBanner::DemoBanner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("demoBanner"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(11, gapAbove + 6, 11, 6);
    row->setSpacing(7);
    row->addWidget(new SymbolView(QStringLiteral("sparkles"), 9, QVTheme::amber, this));
    auto *text =
        dashboard::text(QStringLiteral("Mode démonstration — dix appareils synthétiques, aucun scan réel."),
                        9, Weight::medium, Design::rounded, QVTheme::textSecondary, this);
    text->setObjectName(QStringLiteral("demoBannerText"));
    row->addWidget(text);
    row->addStretch(1);

    auto *button = new PlainButton(this);
    button->setObjectName(QStringLiteral("exitDemoButton"));
    auto *buttonRow = new QHBoxLayout(button);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(dashboard::text(QStringLiteral("Quitter la démo"), 9, Weight::semibold,
                                         Design::rounded, QVTheme::amber, button));
    button->setAccessibleName(QStringLiteral("Quitter la démo"));
    // Its text reaches its edges: the ring goes above it.
    QVFocusRing::paintAboveChildren(button, 6);
    m_exitButton = button;
    row->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, &DemoBanner::exitRequested);
}

QRectF DemoBanner::stripRect(const QSizeF &size)
{
    return QRectF(0, gapAbove, size.width(), std::max(0.0, size.height() - gapAbove));
}

void DemoBanner::paintStrip(QPainter &painter, const QRectF &strip, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(QVPaint::roundedRect(strip, 10), QVTheme::amber.withOpacity(0.055).resolve(scheme));
    QVPaint::strokeInside(painter, strip, 10, 0.8, QVTheme::amber.withOpacity(0.16).resolve(scheme));
    painter.restore();
}

void DemoBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintStrip(painter, stripRect(size()), QVAppearance::schemeOf(this));
}
