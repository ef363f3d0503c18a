#include "views/help/AboutView.h"

#include "BuildInfo.h"
#include "design/AppMark.h"
#include "design/AuroraBackground.h"
#include "design/GlassButtons.h"
#include "design/GlassPanel.h"
#include "design/QVAppearance.h"
#include "design/QVFonts.h"
#include "design/QVKeyPress.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "views/help/HelpPieces.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using helppieces::label;
using Weight = QVFonts::Weight;

namespace {

constexpr double iconSize = 92;

QFont rounded(double size, Weight weight)
{
    return QVFonts::font(size, weight, QVFonts::Design::rounded);
}

// The name, shaded from the primary ink at the top to 62 % of it at the bottom.
class GradientTitle : public QWidget {
public:
    explicit GradientTitle(const QString &text, QWidget *parent = nullptr) : QWidget(parent), m_text(text)
    {
        setObjectName(QStringLiteral("aboutTitle"));
        setAccessibleName(text); // painted, so told to screen readers here
        setFont(rounded(29, Weight::bold));
        const QFontMetricsF metrics(font());
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(text))) + 2, int(std::ceil(metrics.height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QVColorScheme scheme = QVAppearance::schemeOf(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QVTheme::textPrimary.resolve(scheme));
        gradient.setColorAt(1, QVTheme::textPrimary.withOpacity(0.62).resolve(scheme));
        painter.setFont(font());
        painter.setPen(QPen(QBrush(gradient), 1));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// One feature: a tinted badge with a symbol, then a title over a one-line detail.
class FeatureTile : public QWidget {
public:
    FeatureTile(const QString &symbol, const QString &title, const QString &detail, const QVColor &tint,
                QWidget *parent = nullptr)
        : QWidget(parent), m_symbol(symbol), m_title(title), m_detail(detail), m_tint(tint)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(10);
    }

    QSize sizeHint() const override { return QSize(200, 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QVColorScheme scheme = QVAppearance::schemeOf(this);
        const QRectF tile(rect());
        painter.fillPath(QVPaint::roundedRect(tile, 10), QVTheme::controlFill.resolve(scheme));
        QVPaint::strokeInside(painter, tile, 10, 0.8, QVTheme::controlStroke.resolve(scheme));

        const QRectF badge(8, (tile.height() - 26) / 2, 26, 26);
        painter.fillPath(QVPaint::roundedRect(badge, 7), m_tint.withOpacity(0.12).resolve(scheme));
        QVSymbols::draw(painter, badge, m_symbol, 9.5, m_tint.resolve(scheme));

        const double left = badge.right() + 8;
        const double available = tile.width() - left - 8;
        const QFont titleFont = rounded(9.4, Weight::semibold);
        const QFontMetricsF titleMetrics(titleFont);
        // The detail shrinks down to 75 % of its size before it is cut short.
        QFont detailFont = rounded(7.4, Weight::regular);
        const double natural = QFontMetricsF(detailFont).horizontalAdvance(m_detail);
        if (natural > available && natural > 0)
            detailFont = rounded(7.4 * std::max(0.75, available / natural), Weight::regular);
        const QFontMetricsF detailMetrics(detailFont);
        const double top = (tile.height() - titleMetrics.height() - detailMetrics.height()) / 2;
        painter.setFont(titleFont);
        painter.setPen(QVTheme::textPrimary.resolve(scheme));
        painter.drawText(QRectF(left, top, available, titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_title);
        painter.setFont(detailFont);
        painter.setPen(QVTheme::textTertiary.resolve(scheme));
        painter.drawText(QRectF(left, top + titleMetrics.height(), available, detailMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         detailMetrics.elidedText(m_detail, Qt::ElideRight, available));
    }

private:
    QString m_symbol;
    QString m_title;
    QString m_detail;
    QVColor m_tint;
};

} // namespace

AboutIcon::AboutIcon(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutIcon"));
    setAccessibleName(QStringLiteral("Icône Ombrevalte"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(int(iconSize), int(iconSize));
}

bool AboutIcon::drawsMark()
{
    return QApplication::windowIcon().isNull();
}

void AboutIcon::paint(QPainter &painter, const QRectF &square, const QWidget *where)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (drawsMark()) {
        // The mark brings its own shadow.
        AppMark::Geometry geometry;
        geometry.size = square.width();
        AppMark::paint(painter, square, geometry);
    } else {
        QVPaint::shadow(painter, square, 0.225 * square.width(), QVTheme::shadow(0.32).resolve(where), 18,
                        QPointF(0, 8));
        const qreal dpr = where->devicePixelRatioF();
        const QPixmap pixmap =
            QApplication::windowIcon().pixmap(QSize(int(square.width() * dpr), int(square.height() * dpr)));
        painter.drawPixmap(square, pixmap, QRectF(pixmap.rect()));
    }
    painter.restore();
}

namespace {

// The scrolling column; it paints the icon (with its shadow) at the icon's place.
class AboutContent : public QWidget {
public:
    AboutContent() { setAttribute(Qt::WA_TranslucentBackground); }
    AboutIcon *icon = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!icon)
            return;
        QPainter painter(this);
        AboutIcon::paint(painter, QRectF(icon->geometry()), this);
    }
};

} // namespace

AboutView::AboutView(const QString &siteHost, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutView"));
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(QStringLiteral("À propos d'Ombrevalte"));
    setFixedSize(560, 640);
    m_background = new AuroraBackground(this);
    m_background->lower();

    auto *content = new AboutContent;
    // Spacing is set item by item: the gaps differ around the tagline and the buttons.
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);
    content->icon = new AboutIcon;
    column->setContentsMargins(30, 33, 30, 22);
    column->addWidget(content->icon, 0, Qt::AlignHCenter);
    column->addSpacing(15);

    auto *titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(4);
    titleBlock->addWidget(new GradientTitle(QStringLiteral("Ombrevalte")), 0, Qt::AlignHCenter);
    auto *version = label(versionLine(), 9, Weight::medium, QVTheme::textTertiary);
    version->setObjectName(QStringLiteral("aboutVersion"));
    titleBlock->addWidget(version, 0, Qt::AlignHCenter);
    column->addLayout(titleBlock);
    column->addSpacing(15);

    // At most 430 wide within the 500 of the column: the side margins narrow it.
    auto *tagline =
        label(QStringLiteral("Cartographie énergétique du réseau local. Découverte réelle des appareils, "
                             "estimation explicable de leur consommation, aucune donnée de scan envoyée."),
              10.8, Weight::regular, QVTheme::textSecondary, true);
    tagline->setObjectName(QStringLiteral("aboutTagline"));
    tagline->setAlignment(Qt::AlignHCenter);
    tagline->setContentsMargins(35, 0, 35, 0);
    tagline->setLineSpacing(3);
    column->addWidget(tagline);

    // Creator card.
    auto *creator = new GlassPanel({16, QVTheme::violet, false});
    creator->setObjectName(QStringLiteral("aboutCreatorCard"));
    auto *creatorRow = new QHBoxLayout(creator);
    const QMarginsF monogramShadow = HelpMonogram::shadowMargins({46, 17, 0.92, true});
    // The monogram's widget holds its soft shadow around the circle: that room comes off the padding
    // and the spacing, so the circle itself sits 13 in from the card's edge and 12 from the names.
    creatorRow->setContentsMargins(std::max(0, 13 - int(monogramShadow.left())),
                                   std::max(0, 13 - int(monogramShadow.top())), 13,
                                   std::max(0, 13 - int(monogramShadow.bottom())));
    creatorRow->setSpacing(0);
    creatorRow->addWidget(new HelpMonogram({46, 17, 0.92, true}));
    creatorRow->addSpacing(std::max(0, 12 - int(monogramShadow.right())));
    auto *who = new QVBoxLayout;
    who->setSpacing(1);
    who->addStretch(1);
    who->addWidget(label(QStringLiteral("Orvandel Pradeck"), 15, Weight::bold, QVTheme::textPrimary));
    who->addWidget(
        label(QStringLiteral("Créateur de l'application"), 9.4, Weight::semibold, QVTheme::violet));
    who->addWidget(label(QStringLiteral("Développeur macOS & spécialiste des systèmes"), 8, Weight::regular,
                         QVTheme::textTertiary));
    who->addStretch(1);
    creatorRow->addLayout(who);
    // 12 on either side of a spacer of at least 4, then the link at the trailing edge.
    creatorRow->addSpacing(12 + 4 + 12);
    creatorRow->addStretch(1);
    CapsuleButton::Style siteStyle = helppieces::capsule();
    siteStyle.symbol = QStringLiteral("safari");
    siteStyle.symbolSize = 8;
    siteStyle.textSize = 8.4;
    siteStyle.paddingH = 8;
    siteStyle.paddingV = 5;
    siteStyle.foreground = QVTheme::cyan;
    siteStyle.fill = QVTheme::cyan.withOpacity(0.09);
    siteStyle.stroke = QVTheme::cyan.withOpacity(0.22);
    auto *site = new CapsuleButton(siteHost, siteStyle);
    site->setObjectName(QStringLiteral("aboutSiteLink"));
    QVPlainText::setToolTip(site, QStringLiteral("Ouvrir ") + siteHost);
    // The tool tip is marked up to keep it on one line; a screen reader gets the words alone.
    site->setAccessibleName(QStringLiteral("Site ") + siteHost);
    site->setAccessibleDescription(QStringLiteral("Ouvrir ") + siteHost);
    connect(site, &QAbstractButton::clicked, this, &AboutView::siteRequested);
    creatorRow->addWidget(site);
    column->addSpacing(15);
    column->addWidget(creator);
    column->addSpacing(15);

    // Feature grid.
    struct Feature {
        const char *symbol;
        const char *title;
        const char *detail;
        QVColor tint;
    };
    const Feature features[] = {
        {"antenna.radiowaves.left.and.right", "Scan local", "ARP · Bonjour · TCP", QVTheme::cyan},
        {"wifi", "Wi-Fi & appareils", "Changement de réseau", QVTheme::mint},
        {"calendar", "Projection annuelle", "kWh et euros sur 365 jours", QVTheme::amber},
        {"circle.lefthalf.fill", "Jour & nuit", "Interface adaptative", QVTheme::violet},
        {"arrow.triangle.2.circlepath", "Mises à jour", "Vérifiées en silence au lancement", QVTheme::cyan},
        {"book", "Aide & FAQ", "Réponses illustrées", QVTheme::violet},
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    int index = 0;
    for (const Feature &feature : features) {
        auto *tile = new FeatureTile(QString::fromUtf8(feature.symbol), QString::fromUtf8(feature.title),
                                     QString::fromUtf8(feature.detail), feature.tint);
        tile->setObjectName(QStringLiteral("aboutFeature"));
        tile->setAccessibleName(QString::fromUtf8(feature.title));
        tile->setAccessibleDescription(QString::fromUtf8(feature.detail));
        grid->addWidget(tile, index / 2, index % 2);
        ++index;
    }
    column->addLayout(grid);
    // 15 between the items and 2 above the buttons.
    column->addSpacing(15 + 2);

    // Buttons.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(9);
    buttons->addStretch(1);
    auto *help = new PrimaryActionButton(QStringLiteral("Aide & FAQ"));
    help->setObjectName(QStringLiteral("aboutHelpButton"));
    help->setAccessibleName(help->text()); // Qt's own name would drop the "&" as a mnemonic mark
    help->setSymbol(QStringLiteral("book"), 9);
    help->setStyle({false, QVTheme::cyan, std::nullopt});
    connect(help, &QAbstractButton::clicked, this, &AboutView::helpRequested);
    buttons->addWidget(help, 0, Qt::AlignVCenter);
    CapsuleButton::Style closeStyle = CapsuleButton::action(QString(), 7, 10.5, 16, 9, 0.8);
    closeStyle.fixedSize = true;
    auto *close = new CapsuleButton(QStringLiteral("Fermer"), closeStyle);
    close->setObjectName(QStringLiteral("aboutCloseButton"));
    connect(close, &QAbstractButton::clicked, this, [this] { window()->close(); });
    buttons->addWidget(close, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addSpacing(15);

    // Footer.
    auto *footer = new QVBoxLayout;
    footer->setContentsMargins(0, 3, 0, 0);
    footer->setSpacing(3);
    auto *rights = label(QStringLiteral("© Orvandel Pradeck. Tous droits réservés."), 8, Weight::medium,
                         QVTheme::textTertiary);
    rights->setObjectName(QStringLiteral("aboutRights"));
    footer->addWidget(rights, 0, Qt::AlignHCenter);
    auto *credits = label(disclaimer(logosShip()), 7.4, Weight::regular, QVTheme::textTertiary, true);
    credits->setObjectName(QStringLiteral("aboutCredits"));
    credits->setAlignment(Qt::AlignHCenter);
    credits->setContentsMargins(40, 0, 40, 0);
    footer->addWidget(credits);
    column->addLayout(footer);
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("aboutScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // no Tab stop: the focused control scrolls itself into view
    qvHideScrollBackground(scroll);
    qvHideScrollIndicators(scroll);
    qvSetScrollContent(scroll, content);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(scroll);
}

QString AboutView::versionLine(const QString &version, const QString &build, const QString &architecture)
{
    return QStringLiteral("Version ") + (version.isEmpty() ? QStringLiteral("3.0") : version) +
           QStringLiteral(" (") + (build.isEmpty() ? QStringLiteral("1") : build) +
           QStringLiteral(") · Linux · ") + architecture;
}

QString AboutView::versionLine()
{
    return versionLine(QString::fromUtf8(ombrevalte::buildinfo::version),
                       QString::fromUtf8(ombrevalte::buildinfo::buildNumber),
                       QString::fromUtf8(ombrevalte::buildinfo::architecture));
}

QString AboutView::disclaimer(bool logosShip)
{
    const QString estimates =
        QStringLiteral("Estimations par profil, pas de mesure électrique. Les marques citées "
                       "appartiennent à leurs propriétaires");
    return estimates + (logosShip ? QStringLiteral(" ; logos Simple Icons (CC0).") : QStringLiteral("."));
}

bool AboutView::logosShip()
{
    return !QDir(QStringLiteral(":/Brands")).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty();
}

void AboutView::keyPressEvent(QKeyEvent *event)
{
    // Return presses the focused button, or "Fermer" while none has the focus; Escape closes as
    // the window's close button would. Both close this window only, never whichever window happens
    // to be active, and a held key acts once.
    if (qvkeypress::handleReturn(event, this, [this] { window()->close(); }))
        return;
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (!event->isAutoRepeat())
            window()->close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
}
