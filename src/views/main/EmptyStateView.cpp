#include "views/main/EmptyStateView.h"

#include "design/GlassButtons.h"
#include "design/GlassFields.h"
#include "design/GlassPanel.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "design/SymbolView.h"
#include "state/RadarViewModel.h"
#include "views/main/DashboardWidgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using QVFonts::Design;
using QVFonts::Weight;

namespace {

// The emblem: a cyan glow, a thin ring, a dashed ring and the situation's symbol.
class Emblem : public QWidget {
public:
    explicit Emblem(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("emptyStateEmblem"));
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(130, 130);
    }
    void setSituation(EmptyStateView::Situation situation)
    {
        m_situation = situation;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QVColorScheme scheme = QVAppearance::schemeOf(this);
        const QPointF centre = QRectF(rect()).center();
        QColor cyan = QVTheme::cyan.resolve(scheme);
        QColor glow = cyan;
        glow.setAlphaF(float(cyan.alphaF() * 0.18));
        QColor clear = cyan;
        clear.setAlphaF(0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QVPaint::radial(centre, 0, 70, glow, clear));
        painter.drawEllipse(centre, 65, 65);

        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QVTheme::cyan.withOpacity(0.16).resolve(scheme), 0.8));
        painter.drawEllipse(centre, 36 - 0.4, 36 - 0.4);
        QPen dashed(QVTheme::cyan.withOpacity(0.28).resolve(scheme), 0.8, Qt::CustomDashLine, Qt::FlatCap,
                    Qt::MiterJoin);
        dashed.setDashPattern({2 / 0.8, 5 / 0.8});
        dashed.setMiterLimit(10);
        painter.setPen(dashed);
        painter.drawEllipse(centre, 48 - 0.4, 48 - 0.4);

        using Situation = EmptyStateView::Situation;
        const QVColor ink = m_situation == Situation::failed   ? QVTheme::amber
                            : m_situation == Situation::atRest ? QVTheme::cyan.withOpacity(0.85)
                                                               : QVTheme::cyan;
        QVSymbols::draw(painter, QRectF(rect()), EmptyStateView::emblemSymbol(m_situation), 26,
                        ink.resolve(scheme));
    }

private:
    EmptyStateView::Situation m_situation = EmptyStateView::Situation::atRest;
};

// One of the three numbered steps.
QWidget *step(const QString &number, const QString &title, const QString &detail, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *badge = dashboard::text(number, 8, Weight::bold, Design::rounded, QVTheme::cyan, box);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(15, 15);
    row->addWidget(badge);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(
        dashboard::text(title, 8.5, Weight::semibold, Design::rounded, QVTheme::textSecondary, box));
    lines->addWidget(
        dashboard::text(detail, 7.5, Weight::regular, Design::rounded, QVTheme::textTertiary, box));
    row->addLayout(lines);
    return box;
}

// The discs behind the step numbers.
class StepsRow : public QWidget {
public:
    explicit StepsRow(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("emptyStateSteps"));
        setAttribute(Qt::WA_TranslucentBackground);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 0);
        row->setSpacing(14);
        row->addStretch(1);
        row->addWidget(
            step(QStringLiteral("1"), QStringLiteral("ARP + TCP"), QStringLiteral("Réveil des hôtes"), this));
        row->addWidget(
            step(QStringLiteral("2"), QStringLiteral("Bonjour"), QStringLiteral("Services mDNS"), this));
        row->addWidget(step(QStringLiteral("3"), QStringLiteral("Inférence"),
                            QStringLiteral("Profil de puissance"), this));
        row->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QVTheme::cyan.withOpacity(0.1).resolve(QVAppearance::schemeOf(this)));
        for (const QWidget *box : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            const QWidget *badge = box->layout() ? box->layout()->itemAt(0)->widget() : nullptr;
            if (badge)
                painter.drawEllipse(QRectF(badge->geometry().translated(box->pos())));
        }
    }
};

} // namespace

EmptyStateView::EmptyStateView(RadarViewModel &viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("emptyState"));
    setAttribute(Qt::WA_TranslucentBackground);

    m_panel = new GlassPanel(GlassPanel::Style{26, QVTheme::cyan, true}, this);
    m_panel->setObjectName(QStringLiteral("emptyStatePanel"));
    m_panel->setMaximumWidth(maximumPanelWidth);
    // The panel is as tall as what it shows in the current situation, never stretched: extra
    // height would only widen the gaps between its rows.
    m_panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    column->setSpacing(16);

    auto *emblem = new Emblem(m_panel);
    m_emblem = emblem;
    column->addWidget(m_emblem, 0, Qt::AlignHCenter);

    auto *headline = new QVBoxLayout;
    headline->setSpacing(6);
    m_title = dashboard::text(QString(), 19, Weight::bold, Design::rounded, QVTheme::textPrimary, m_panel);
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    m_title->setAlignment(Qt::AlignHCenter);
    m_subtitle =
        dashboard::text(QString(), 10.5, Weight::regular, Design::rounded, QVTheme::textSecondary, m_panel);
    m_subtitle->setObjectName(QStringLiteral("emptyStateSubtitle"));
    m_subtitle->setAlignment(Qt::AlignHCenter);
    m_subtitle->setWordWrap(true);
    m_subtitle->setLineSpacing(3);
    headline->addWidget(m_title, 0, Qt::AlignHCenter);
    // The subtitle's width comes from the room in the panel, never from its text, so a narrow area
    // can still narrow the panel: its row gives it what there is up to its maximum, centred.
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *subtitleRow = new QHBoxLayout;
    subtitleRow->setSpacing(0);
    subtitleRow->addStretch(0);
    subtitleRow->addWidget(m_subtitle, 1);
    subtitleRow->addStretch(0);
    headline->addLayout(subtitleRow);
    column->addLayout(headline);

    m_progressBlock = new QWidget(m_panel);
    m_progressBlock->setAttribute(Qt::WA_TranslucentBackground);
    auto *progress = new QVBoxLayout(m_progressBlock);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(7);
    m_progressBar = new GlassProgressBar(0, QVTheme::cyan, 4, m_progressBlock);
    m_progressBar->setObjectName(QStringLiteral("emptyStateProgress"));
    m_progressBar->setFixedSize(260, 4);
    m_progressLine = dashboard::text(QString(), 8.5, Weight::medium, Design::rounded, QVTheme::textTertiary,
                                     m_progressBlock);
    m_progressLine->setObjectName(QStringLiteral("emptyStateProgressLine"));
    progress->addWidget(m_progressBar, 0, Qt::AlignHCenter);
    progress->addWidget(m_progressLine, 0, Qt::AlignHCenter);
    column->addWidget(m_progressBlock);

    m_buttonsBlock = new QWidget(m_panel);
    m_buttonsBlock->setAttribute(Qt::WA_TranslucentBackground);
    auto *buttons = new QHBoxLayout(m_buttonsBlock);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_scanButton = new PrimaryActionButton(QString(), m_buttonsBlock);
    m_scanButton->setObjectName(QStringLiteral("emptyStateScanButton"));
    // Its row hugs the capsule: the shadow is cast into the panel, whose padding leaves it room.
    m_scanButton->setShadowHost(m_panel);
    m_scanButton->setSymbol(QStringLiteral("arrow.clockwise"), 9, true);
    m_scanButton->setStyle({false, QVTheme::cyan, std::nullopt});
    connect(m_scanButton, &QAbstractButton::clicked, this, [this] { m_viewModel.startScan(); });
    buttons->addWidget(m_scanButton, 0, Qt::AlignVCenter);
    // "Voir la démo": the capsule lies outside the button, which answers only on its title. Both
    // capsules share one centre line.
    auto *demoColumn = new QVBoxLayout;
    demoColumn->setContentsMargins(0, 0, 0, 0);
    auto *demoBackground = new ControlFrame(ControlFrame::capsule, 0.8, m_buttonsBlock);
    auto *demoInset = new QHBoxLayout(demoBackground);
    demoInset->setContentsMargins(12, 8, 12, 8);
    auto *demoButton = new PlainButton(demoBackground);
    demoButton->setObjectName(QStringLiteral("emptyStateDemoButton"));
    demoButton->setAccessibleName(QStringLiteral("Voir la démo"));
    auto *demoLabel = new QHBoxLayout(demoButton);
    demoLabel->setContentsMargins(0, 0, 0, 0);
    demoLabel->addWidget(dashboard::text(QStringLiteral("Voir la démo"), 10, Weight::semibold,
                                         Design::rounded, QVTheme::textSecondary, demoButton));
    demoInset->addWidget(demoButton);
    demoBackground->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_demoButtonBackground = demoBackground;
    connect(demoButton, &QAbstractButton::clicked, this, [this] { m_viewModel.loadDemo(); });
    demoColumn->addWidget(demoBackground, 0, Qt::AlignVCenter);
    buttons->addLayout(demoColumn);
    buttons->addStretch(1);
    column->addWidget(m_buttonsBlock);

    column->addWidget(new StepsRow(m_panel));

    auto *footnote = new QWidget(m_panel);
    footnote->setAttribute(Qt::WA_TranslucentBackground);
    auto *note = new QHBoxLayout(footnote);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(5);
    note->addStretch(1);
    note->addWidget(new SymbolView(QStringLiteral("lock.shield"), 8, QVTheme::textTertiary, footnote));
    auto *noteText =
        dashboard::text(QStringLiteral("Le système ne demande pas l'accès au réseau local au premier scan."),
                        8.2, Weight::regular, Design::rounded, QVTheme::textTertiary, footnote);
    noteText->setObjectName(QStringLiteral("emptyStateFootnote"));
    note->addWidget(noteText);
    note->addStretch(1);
    column->addWidget(footnote);

    // A direct child of the view, so its shadow has the room around it. The panel takes the row's
    // width up to its maximum (an alignment would shrink it to its content); the two empty ends
    // share only what is left beyond the maximum, so it stays centred.
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(0);
    row->addWidget(m_panel, 1);
    row->addStretch(0);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);

    refresh();
}

EmptyStateView::Situation EmptyStateView::situation(const ScanPhase &phase)
{
    if (phase.isActive())
        return Situation::scanning;
    return phase.kind() == ScanPhase::Kind::failed ? Situation::failed : Situation::atRest;
}

QString EmptyStateView::title(Situation situation)
{
    switch (situation) {
    case Situation::scanning:
        return QStringLiteral("Scan du réseau en cours");
    case Situation::atRest:
        return QStringLiteral("Cartographiez votre réseau local");
    case Situation::failed:
        return QStringLiteral("Scan impossible");
    }
    return QString();
}

QString EmptyStateView::subtitle(Situation situation, const std::optional<QString> &errorMessage)
{
    if (situation == Situation::scanning)
        return QStringLiteral(
            "Découverte des hôtes, lecture des services Bonjour et estimation des profils de puissance.");
    if (errorMessage)
        return *errorMessage;
    return QStringLiteral("Ombrevalte détecte les appareils de votre LAN, identifie leur type et estime leur "
                          "consommation électrique à partir de profils types.");
}

QString EmptyStateView::progressLine(const ScanPhase &phase, double progress)
{
    // A value that is not a number or lies outside 0…1 never reaches the integer conversion.
    const double clamped = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    return scanPhaseLabel(phase) + QStringLiteral(" · ") + QString::number(int(std::trunc(clamped * 100))) +
           QStringLiteral(" %");
}

QString EmptyStateView::emblemSymbol(Situation situation)
{
    switch (situation) {
    case Situation::scanning:
        return QStringLiteral("dot.radiowaves.left.and.right");
    case Situation::atRest:
        return QStringLiteral("antenna.radiowaves.left.and.right");
    case Situation::failed:
        return QStringLiteral("exclamationmark.triangle.fill");
    }
    return QString();
}

void EmptyStateView::refresh()
{
    m_situation = situation(m_viewModel.phase());
    static_cast<Emblem *>(m_emblem)->setSituation(m_situation);
    m_panel->setStyle(
        GlassPanel::Style{26, m_situation == Situation::failed ? QVTheme::amber : QVTheme::cyan, true});
    m_title->setText(title(m_situation));
    m_subtitle->setText(subtitle(m_situation, m_viewModel.errorMessage()));
    fitSubtitle();

    const bool scanning = m_situation == Situation::scanning;
    m_progressBlock->setVisible(scanning);
    m_buttonsBlock->setVisible(!scanning);
    if (scanning) {
        const double progress = m_viewModel.progress();
        m_progressBar->setValue(std::isnan(progress) ? 0.0 : progress);
        m_progressLine->setText(progressLine(m_viewModel.phase(), m_viewModel.progress()));
    } else {
        m_scanButton->setText(m_situation == Situation::failed ? QStringLiteral("Réessayer")
                                                               : QStringLiteral("Scanner le réseau"));
        m_scanButton->setFixedSize(m_scanButton->sizeHint());
        m_demoButtonBackground->setVisible(!m_viewModel.isDemo());
    }
    // The panel takes its new height now, with its new content. Left to the posted layout requests
    // (the panel's own first, the view's only on a later turn of the event loop), a frame in between
    // would show the former height with the difference spread between the rows.
    m_panel->layout()->activate();
    layout()->activate();
}

void EmptyStateView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitSubtitle();
}

void EmptyStateView::fitSubtitle()
{
    int width =
        std::min(maximumSubtitleWidth, m_subtitle->fontMetrics().horizontalAdvance(m_subtitle->text()) + 2);
    // Until the area has given the view its width, the room is unknown: the subtitle is not squeezed
    // into a child's default width meanwhile.
    if (testAttribute(Qt::WA_Resized))
        width = std::min(width, std::min(maximumPanelWidth, this->width()) - 2 * panelPadding);
    width = std::max(width, 1);
    const int height = m_subtitle->heightForWidth(width);
    m_subtitle->setMinimumHeight(height);
    m_subtitle->setMaximumSize(width, height);
}
