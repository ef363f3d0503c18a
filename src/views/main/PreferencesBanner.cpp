#include "views/main/PreferencesBanner.h"

#include "views/main/DashboardWidgets.h"
#include "views/main/DemoBanner.h"
#include "design/QVAppearance.h"
#include "design/QVFocusRing.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"
#include "design/SymbolView.h"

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
    row->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle"), 9, QVTheme::amber, this), 0, Qt::AlignTop);
    text_ = dashboard::text(QString(), 9, Weight::medium, Design::rounded, QVTheme::textSecondary, this);
    text_->setObjectName(QStringLiteral("preferencesBannerText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    row->addWidget(text_, 1);

    auto *button = new PlainButton(this);
    button->setObjectName(QStringLiteral("preferencesBannerClose"));
    auto *buttonRow = new QHBoxLayout(button);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(dashboard::text(QStringLiteral("Fermer"), 9, Weight::semibold, Design::rounded, QVTheme::amber, button));
    button->setAccessibleName(QStringLiteral("Fermer"));
    QVFocusRing::paintAboveChildren(button, 6);
    closeButton_ = button;
    row->addWidget(button, 0, Qt::AlignTop);
    connect(button, &QAbstractButton::clicked, this, &PreferencesBanner::dismissed);
    setVisible(false);
}

void PreferencesBanner::setNotice(const QString &notice)
{
    if (text_->text() != notice)
        text_->setText(notice);
    setVisible(!notice.isEmpty());
}

QString PreferencesBanner::notice() const
{
    return text_->text();
}

void PreferencesBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DemoBanner::paintStrip(painter, DemoBanner::stripRect(size()), QVAppearance::schemeOf(this));
}
