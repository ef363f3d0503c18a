#include "views/main/PreferencesBanner.h"

#include "design/QVAppearance.h"
#include "design/QVFocusRing.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"
#include "design/SymbolView.h"
#include "views/main/DashboardWidgets.h"
#include "views/main/DemoBanner.h"

#include <QHBoxLayout>
#include <QPainter>

using QVFonts::Design;
using QVFonts::Weight;

PreferencesBanner::PreferencesBanner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("preferencesBanner"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(11, DemoBanner::gapAbove + 6, 11, 6);
    row->setSpacing(7);
    row->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle"), 9, QVTheme::amber, this), 0,
                   Qt::AlignTop);
    m_text = dashboard::text(QString(), 9, Weight::medium, Design::rounded, QVTheme::textSecondary, this);
    m_text->setObjectName(QStringLiteral("preferencesBannerText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);

    auto *button = new PlainButton(this);
    button->setObjectName(QStringLiteral("preferencesBannerClose"));
    auto *buttonRow = new QHBoxLayout(button);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(dashboard::text(QStringLiteral("Fermer"), 9, Weight::semibold, Design::rounded,
                                         QVTheme::amber, button));
    button->setAccessibleName(QStringLiteral("Fermer"));
    QVFocusRing::paintAboveChildren(button, 6);
    m_closeButton = button;
    row->addWidget(button, 0, Qt::AlignTop);
    connect(button, &QAbstractButton::clicked, this, &PreferencesBanner::dismissed);
    setVisible(false);
}

void PreferencesBanner::setNotice(const QString &notice)
{
    if (m_text->text() != notice)
        m_text->setText(notice);
    setVisible(!notice.isEmpty());
}

QString PreferencesBanner::notice() const
{
    return m_text->text();
}

void PreferencesBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DemoBanner::paintStrip(painter, DemoBanner::stripRect(size()), QVAppearance::schemeOf(this));
}
