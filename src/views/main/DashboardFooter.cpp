#include "views/main/DashboardFooter.h"

#include "design/Formatters.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"
#include "design/SymbolView.h"
#include "state/RadarViewModel.h"
#include "views/main/DashboardWidgets.h"

#include <QHBoxLayout>
#include <QPainter>

using QVFonts::Design;
using QVFonts::Weight;

DashboardFooter::DashboardFooter(RadarViewModel &viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("footer"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(height);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);

    auto *local = new QHBoxLayout;
    local->setSpacing(4);
    const QVColor localInk = QVTheme::mint.withOpacity(0.75);
    local->addWidget(new SymbolView(QStringLiteral("lock.shield"), 8, localInk, this));
    local->addWidget(
        dashboard::text(QStringLiteral("100 % local"), 8.2, Weight::medium, Design::rounded, localInk, this));
    row->addLayout(local);

    m_separator = new QWidget(this);
    m_separator->setFixedSize(1, 10); // painted 0.6 wide
    row->addWidget(m_separator, 0, Qt::AlignVCenter);

    auto *disclaimer = new FittingLabel(
        QStringLiteral("Estimations basées sur des profils types — aucune mesure électrique réelle."),
        QVFonts::font(8.2, Weight::regular, Design::rounded), QVTheme::textTertiary, this);
    disclaimer->setObjectName(QStringLiteral("footerDisclaimer"));
    disclaimer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(disclaimer, 1);

    // A sub-layout, not a container widget: the row then follows the text's width as it changes.
    auto *confidence = new QHBoxLayout;
    confidence->setSpacing(4);
    m_confidenceSymbol =
        new SymbolView(QStringLiteral("shield.lefthalf.fill"), 7.5, QVTheme::textTertiary, this);
    confidence->addWidget(m_confidenceSymbol);
    m_confidenceText =
        dashboard::text(QString(), 8.2, Weight::medium, Design::rounded, QVTheme::textTertiary, this);
    m_confidenceText->setObjectName(QStringLiteral("averageConfidence"));
    confidence->addWidget(m_confidenceText);
    row->addLayout(confidence);

    m_preview = dashboard::text(QStringLiteral("APERÇU"), 7.5, Weight::bold, Design::rounded,
                                QVTheme::amber.withOpacity(0.8), this);
    m_preview->setObjectName(QStringLiteral("footerPreview"));
    row->addWidget(m_preview);

    refresh();
}

QString DashboardFooter::confidenceText(double averageConfidence)
{
    return QStringLiteral("Confiance moyenne ") + Formatters::percent(averageConfidence);
}

void DashboardFooter::refresh()
{
    const bool hasDevices = !m_viewModel.devices().isEmpty();
    m_confidenceSymbol->setVisible(hasDevices);
    m_confidenceText->setVisible(hasDevices);
    if (hasDevices)
        m_confidenceText->setText(confidenceText(m_viewModel.averageConfidence()));
    m_preview->setVisible(m_viewModel.isDemo());
}

void DashboardFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF place = QRectF(m_separator->geometry());
    painter.fillRect(QRectF(place.center().x() - 0.3, place.top(), 0.6, place.height()),
                     QVTheme::hairline.resolve(QVAppearance::schemeOf(this)));
}
