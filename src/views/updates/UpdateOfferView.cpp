#include "views/updates/UpdateOfferView.h"

#include "design/QVAccessible.h"
#include "design/QVAnnouncer.h"

#include "design/ControlFrame.h"
#include "design/GlassButtons.h"
#include "design/HairlineDivider.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "model/SafeText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using ombrevalte::updates::UpdateOffer;
using namespace updatesheet;

namespace {

constexpr int contentWidth = UpdateOfferView::fixedWidth - 2 * UpdateOfferView::margin;
constexpr double emblemSide = 46;
constexpr double titleWidth = contentWidth - emblemSide - 13;
constexpr double pillMaximumWidth = 200; // a version text of any length keeps both pills on the row
constexpr int cardMargin = 12;
// A changelog line: the card's inside less the note's dot (5) and the gap after it (8).
constexpr double changelogLineWidth = contentWidth - 2 * cardMargin - 5 - 8;

QFont titleFont()
{
    return QVFonts::font(17, QVFonts::Weight::bold, QVFonts::Design::rounded);
}
QFont pillTitleFont()
{
    return QVFonts::font(7.4, QVFonts::Weight::bold, QVFonts::Design::rounded);
}
QFont pillValueFont()
{
    return QVFonts::monospacedDigits(QVFonts::font(13, QVFonts::Weight::bold, QVFonts::Design::rounded));
}
QFont addressFont()
{
    return QVFonts::font(8, QVFonts::Weight::medium, QVFonts::Design::rounded);
}

class EmblemView : public QWidget {
public:
    explicit EmblemView(QWidget *parent) : QWidget(parent) { setFixedSize(int(emblemSide), int(emblemSide)); }

protected:
    // The shadow lies outside this box; the offer view draws it beneath.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        UpdateOfferView::paintEmblem(painter, QRectF(rect()), QVAppearance::schemeOf(this));
    }
};

class VersionPill : public QWidget {
public:
    VersionPill(QString title, QString value, QVColor tint, QWidget *parent)
        : QWidget(parent), m_title(std::move(title)), m_value(std::move(value)), m_tint(tint)
    {
        setFixedSize(UpdateOfferView::versionPillSize(m_title, m_value).toSize());
        // Said as a phrase: a screen reader reads a dialog's texts of three words or more as it opens,
        // and "Installée 1.0.0" alone would be skipped.
        setAccessibleName(spokenTitle(m_title) + QStringLiteral(" : ") +
                          text::shownOnOneLine(text::Outside(m_value)).text());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        UpdateOfferView::paintVersionPill(painter, QRectF(rect()), m_title, m_value, m_tint,
                                          QVAppearance::schemeOf(this));
    }

private:
    static QString spokenTitle(const QString &title)
    {
        return title == QStringLiteral("Installée") ? QStringLiteral("Version installée")
                                                    : title + QStringLiteral(" version");
    }

    QString m_title;
    QString m_value;
    QVColor m_tint;
};

// The bullet of a release-note line, moved down 5 points to sit on the first line of text.
class NoteDot : public QWidget {
public:
    explicit NoteDot(QWidget *parent) : QWidget(parent) { setFixedSize(5, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QVTheme::cyan.withOpacity(0.65).resolve(this));
        painter.drawEllipse(QRectF(0, 5, 4.5, 4.5));
    }
};

class AddressCaption : public QWidget {
public:
    AddressCaption(QUrl url, QWidget *parent) : QWidget(parent), m_url(std::move(url))
    {
        setObjectName(QStringLiteral("offerAddress"));
        setFixedHeight(int(std::ceil(QFontMetricsF(addressFont()).height())));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(m_url.toString(QUrl::FullyEncoded));
    }
    QString shownText() const { return UpdateOfferView::addressCaption(m_url, width()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(addressFont());
        painter.setPen(QVTheme::textTertiary.resolve(this));
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
    }

private:
    QUrl m_url;
};

QBoxLayout *bare(QBoxLayout *layout, int spacing)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

UpdateOfferView::UpdateOfferView(UpdateOffer offer, DownloadAction onDownload, std::function<void()> onLater,
                                 QWidget *parent)
    : UpdateSheetContent(parent), m_offer(std::move(offer)), m_onDownload(std::move(onDownload)),
      m_onLater(std::move(onLater))
{
    setObjectName(QStringLiteral("updateOfferView"));
    // It holds the focus when the sheet opens: a screen reader names it as the sheet's title does.
    setAccessibleName(m_offer.isMandatory ? QStringLiteral("Mise à jour requise")
                                          : QStringLiteral("Mise à jour disponible"));
    setFixedWidth(fixedWidth);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("offerBody"));
    auto *bodyLayout = bare(new QVBoxLayout(body), 0);
    bodyLayout->addWidget(buildHeader());
    bodyLayout->addSpacing(14);
    if (m_offer.isMandatory) {
        bodyLayout->addWidget(buildMandatoryBanner());
        bodyLayout->addSpacing(12);
    }
    bodyLayout->addWidget(buildVersionComparison());
    if (!m_offer.changelog.isEmpty()) {
        bodyLayout->addSpacing(14);
        bodyLayout->addWidget(buildChangelogCard());
    }
    bodyLayout->addStretch(1);

    // Only a sheet shorter than the content scrolls it; the buttons below always stay in view.
    auto *overflow = new FittingScrollArea(body, contentWidth, QWIDGETSIZE_MAX, this);
    overflow->setAccessibleName(QStringLiteral("Détails de la mise à jour"));
    overflow->setObjectName(QStringLiteral("offerOverflow"));
    connect(overflow->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));

    auto *layout = bare(new QVBoxLayout(this), 0);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(overflow, 1);
    layout->addSpacing(14);
    layout->addWidget(new HairlineDivider(this));
    layout->addSpacing(12);
    layout->addWidget(buildActions());
}

QWidget *UpdateOfferView::buildHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("offerHeader"));
    auto *row = bare(new QHBoxLayout(header), 13);
    m_emblem = new EmblemView(header);
    m_emblem->setObjectName(QStringLiteral("offerEmblem"));
    row->addWidget(m_emblem, 0, Qt::AlignTop);

    auto *texts = bare(new QVBoxLayout, 4);
    QVLabel *title = plainLabel(titleText(m_offer, titleWidth), 17, QVFonts::Weight::bold,
                                QVTheme::textPrimary, true, header);
    title->setObjectName(QStringLiteral("offerTitle"));
    // Name and version may be cut to fit the title: a screen reader gets both whole, as shown.
    title->setAccessibleName(m_offer.title());
    QVLabel *line =
        plainLabel(QStringLiteral("Une nouvelle version est disponible sur le site de Orvandel Pradeck."),
                   10.5, QVFonts::Weight::regular, QVTheme::textSecondary, true, header);
    line->setObjectName(QStringLiteral("offerLine"));
    texts->addWidget(title);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    return header;
}

QWidget *UpdateOfferView::buildMandatoryBanner()
{
    auto *banner =
        new ControlFrame({12, 0.8, QVTheme::amber.withOpacity(0.10), QVTheme::amber.withOpacity(0.28)});
    banner->setObjectName(QStringLiteral("mandatoryBanner"));
    auto *row = bare(new QHBoxLayout(banner), 8);
    row->setContentsMargins(11, 11, 11, 11);
    row->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 12, QVTheme::amber, banner), 0,
        Qt::AlignTop);
    auto *texts = bare(new QVBoxLayout, 2);
    texts->addWidget(plainLabel(QStringLiteral("Mise à jour nécessaire"), 11, QVFonts::Weight::bold,
                                QVTheme::textPrimary, false, banner));
    QVLabel *sentence = plainLabel(
        QStringLiteral("Cette version (") +
            text::isolatedName(text::Outside(m_offer.currentVersionText)).text() +
            QStringLiteral(
                ") passe sous la version minimale exigée par le service. Le logiciel reste utilisable, "
                "mais une mise à jour rapide est recommandée."),
        9.2, QVFonts::Weight::regular, QVTheme::textSecondary, true, banner);
    sentence->setObjectName(QStringLiteral("mandatorySentence"));
    texts->addWidget(sentence);
    row->addLayout(texts, 1);
    return banner;
}

QWidget *UpdateOfferView::buildVersionComparison()
{
    auto *comparison = new QWidget;
    comparison->setObjectName(QStringLiteral("versionComparison"));
    auto *row = bare(new QHBoxLayout(comparison), 10);
    auto *installed = new VersionPill(QStringLiteral("Installée"), m_offer.currentVersionText,
                                      QVTheme::textSecondary, comparison);
    installed->setObjectName(QStringLiteral("installedPill"));
    auto *latest =
        new VersionPill(QStringLiteral("Dernière"), m_offer.latestVersionText, QVTheme::cyan, comparison);
    latest->setObjectName(QStringLiteral("latestPill"));
    row->addWidget(installed, 0, Qt::AlignVCenter);
    row->addWidget(new SymbolView(QStringLiteral("arrow.right"), 10, QVTheme::textTertiary, comparison), 0,
                   Qt::AlignVCenter);
    row->addWidget(latest, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return comparison;
}

QWidget *UpdateOfferView::buildChangelogCard()
{
    auto *card = new ControlFrame({12, 0.8, QVTheme::sunken(0.05, 0.035), QVTheme::hairline});
    card->setObjectName(QStringLiteral("changelogCard"));
    auto *column = bare(new QVBoxLayout(card), 8);
    column->setContentsMargins(cardMargin, cardMargin, cardMargin, cardMargin);

    SectionLabel::Style headingStyle = SectionLabel::title(QVTheme::violet);
    headingStyle.wraps = true; // the version comes from the feed, as long as it is
    auto *heading = new SectionLabel(QStringLiteral("Nouveautés de la version ") +
                                         text::isolatedName(text::Outside(m_offer.latestVersionText)).text(),
                                     QStringLiteral("list.bullet"), headingStyle, card);
    heading->setObjectName(QStringLiteral("changelogHeading"));
    column->addWidget(heading);

    auto *notes = new QWidget;
    notes->setObjectName(QStringLiteral("changelogNotes"));
    auto *lines = bare(new QVBoxLayout(notes), 7);
    lines->setContentsMargins(0, 2, 0, 2);
    for (qsizetype i = 0; i < m_offer.changelog.size(); ++i) {
        auto *row = bare(new QHBoxLayout, 8);
        row->addWidget(new NoteDot(notes), 0, Qt::AlignTop);
        // An entry may hold what a line of its own would not: a line break, a control, a
        // direction override. It shows as one entry, its controls visible, isolated.
        QVLabel *line =
            plainLabel(QString(), 10.5, QVFonts::Weight::regular, QVTheme::textPrimary, true, notes);
        line->setText(changelogEntryText(m_offer.changelog[i], line->font(), changelogLineWidth));
        line->setObjectName(QStringLiteral("changelogLine%1").arg(i));
        // A long word may be cut to fit its line: a screen reader gets the entry whole, as shown.
        line->setAccessibleName(text::shownOnOneLine(text::Outside(m_offer.changelog[i])).text());
        row->addWidget(line, 1);
        lines->addLayout(row);
    }
    auto *scroll = new FittingScrollArea(notes, contentWidth - 2 * cardMargin, changelogMaximumHeight, card);
    scroll->setAccessibleName(QVAccessible::spoken(heading->text()));
    scroll->setObjectName(QStringLiteral("changelogScroll"));
    qvHideScrollIndicators(scroll);
    column->addWidget(scroll);
    return card;
}

QWidget *UpdateOfferView::buildActions()
{
    auto *actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("offerActions"));
    auto *column = bare(new QVBoxLayout(actions), 9);

    auto *buttons = bare(new QHBoxLayout, 10);
    m_downloadButton = new PrimaryActionButton(QStringLiteral("Télécharger la mise à jour"), actions);
    m_downloadButton->setObjectName(QStringLiteral("downloadButton"));
    // The row hugs the capsule: its shadow is cast into the view, whose margins leave it room.
    m_downloadButton->setShadowHost(this);
    m_downloadButton->setSymbol(QStringLiteral("arrow.down.circle"), 11);
    PrimaryActionButton::Style style;
    style.tint = m_offer.isMandatory ? QVTheme::amber : QVTheme::cyan;
    if (m_offer.isMandatory)
        style.highlight = QVTheme::amber.withOpacity(0.55);
    m_downloadButton->setStyle(style);
    m_downloadButton->setEnabled(m_offer.downloadURL.has_value());
    connect(m_downloadButton, &QAbstractButton::clicked, this, &UpdateOfferView::download);
    m_downloadButton->installEventFilter(this);

    auto *later = new CapsuleButton(m_offer.isMandatory ? QStringLiteral("Plus tard quand même")
                                                        : QStringLiteral("Plus tard"),
                                    capsuleStyle(), actions);
    later->setObjectName(QStringLiteral("laterButton"));
    connect(later, &QAbstractButton::clicked, this, [this] {
        if (m_onLater)
            m_onLater();
    });
    buttons->addWidget(m_downloadButton, 0, Qt::AlignVCenter);
    buttons->addWidget(later, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // Shown once a press could not hand the address to a browser, so the button never looks dead.
    m_downloadFailure = new QWidget(actions);
    m_downloadFailure->setObjectName(QStringLiteral("downloadFailure"));
    auto *failure = bare(new QHBoxLayout(m_downloadFailure), 5);
    failure->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.circle.fill"), 9, QVTheme::amber, m_downloadFailure),
        0, Qt::AlignTop);
    QVLabel *failureText = plainLabel(downloadFailureText(), 9.2, QVFonts::Weight::regular,
                                      QVTheme::textSecondary, true, m_downloadFailure);
    failureText->setObjectName(QStringLiteral("downloadFailureText"));
    failure->addWidget(failureText, 1);
    m_downloadFailure->hide();
    column->addWidget(m_downloadFailure);

    if (m_offer.downloadURL) {
        auto *address = bare(new QHBoxLayout, 5);
        address->addWidget(new SymbolView(QStringLiteral("link"), 7.5, QVTheme::textTertiary, actions), 0,
                           Qt::AlignVCenter);
        address->addWidget(new AddressCaption(*m_offer.downloadURL, actions), 1);
        column->addLayout(address);
    }
    return actions;
}

void UpdateOfferView::download()
{
    if (!m_downloadButton->isEnabled() || m_awaitingDownload)
        return;
    if (!m_onDownload) {
        downloadAnswered(false);
        return;
    }
    m_awaitingDownload = true;
    m_onDownload([view = QPointer<UpdateOfferView>(this)](bool opened) {
        if (view)
            view->downloadAnswered(opened);
    });
}

void UpdateOfferView::downloadAnswered(bool opened)
{
    m_awaitingDownload = false;
    if (opened && !m_didOpenDownload) {
        m_didOpenDownload = true;
        m_downloadButton->setText(QStringLiteral("Téléchargement ouvert"));
        m_downloadButton->setSymbol(QStringLiteral("checkmark.circle"), 11);
        QVAnnouncer::announce(this, m_downloadButton->text());
    }
    // A later press that opens the address takes the failure back; one that fails again keeps it.
    if (opened == m_downloadFailure->isHidden())
        return;
    m_downloadFailure->setVisible(!opened);
    if (!opened)
        QVAnnouncer::announce(this, downloadFailureText());
    if (layout())
        layout()->activate();
    emit fittingSizeChanged();
}

QString UpdateOfferView::downloadFailureText()
{
    return QStringLiteral(
        "Impossible d'ouvrir le lien : aucun navigateur ne l'a pris en charge sur cet ordinateur. "
        "L'adresse de téléchargement est indiquée ci-dessous.");
}

bool UpdateOfferView::eventFilter(QObject *watched, QEvent *event)
{
    // The second click of a double click would press the button again and hand the link to the
    // browser twice: it is part of the first press, and its release clicks nothing.
    if (watched == m_downloadButton && event->type() == QEvent::MouseButtonDblClick) {
        m_downloadButton->setDown(false);
        return true;
    }
    return UpdateSheetContent::eventFilter(watched, event);
}

void UpdateOfferView::exitCommand()
{
    if (m_onLater)
        m_onLater();
}

bool UpdateOfferView::primaryAction()
{
    if (!m_downloadButton->isEnabled())
        return false;
    m_downloadButton->click();
    return true;
}

void UpdateOfferView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    paintBackground(painter, QRectF(rect()), true, scheme);

    // The emblem's shadow reaches beyond the emblem's own box: drawn here, beneath it, within the
    // part of the body that is in view.
    const auto *overflow = findChild<QWidget *>(QStringLiteral("offerOverflow"));
    if (m_emblem && overflow) {
        const QRectF circle(m_emblem->mapTo(this, QPoint(0, 0)), QSizeF(m_emblem->size()));
        painter.setClipRect(overflow->geometry().adjusted(-margin, -margin, margin, 0));
        painter.setRenderHint(QPainter::Antialiasing);
        QVPaint::shadow(painter, circle, emblemSide / 2, QVTheme::cyan.withOpacity(0.28).resolve(scheme), 10,
                        QPointF(0, 3));
    }
}

void UpdateOfferView::paintEmblem(QPainter &painter, const QRectF &circle, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QVPaint::linear(circle.topLeft(), circle.bottomRight(),
                                     {QVTheme::cyan.withOpacity(0.92).resolve(scheme),
                                      QVTheme::violet.withOpacity(0.92).resolve(scheme)}));
    painter.drawEllipse(circle);
    QVSymbols::draw(painter, circle, QStringLiteral("arrow.down.circle.fill"), 21,
                    qvFixedColor(0xFFFFFF, 0.96));
    painter.restore();
}

QString UpdateOfferView::titleText(const UpdateOffer &offer, double width)
{
    // Name and version are single words as often as not: one wider than the title would run past
    // the sheet's edge instead of wrapping. Each keeps to one line of the title, ending in "…".
    const QFontMetricsF metrics(titleFont());
    const text::Fitted name = QVPlainText::fittedName(text::Outside(offer.displayName), metrics, width);
    const text::Fitted version =
        QVPlainText::fittedName(text::Outside(offer.latestVersionText), metrics,
                                width - metrics.horizontalAdvance(QStringLiteral("v")));
    const bool hasOwnV = offer.latestVersionText.startsWith(QLatin1Char('v'), Qt::CaseInsensitive);
    return (offer.isMandatory ? QStringLiteral("Mise à jour requise : ")
                              : QStringLiteral("Mise à jour disponible : ")) +
           name.text() + (hasOwnV ? QStringLiteral(" ") : QStringLiteral(" v")) + version.text();
}

QSizeF UpdateOfferView::versionPillSize(const QString &title, const QString &value)
{
    const QFontMetricsF titleMetrics(pillTitleFont());
    const QFontMetricsF valueMetrics(pillValueFont());
    const double textWidth =
        std::max(titleMetrics.horizontalAdvance(title.toUpper()),
                 valueMetrics.horizontalAdvance(text::shownOnOneLine(text::Outside(value)).text()));
    return QSizeF(std::ceil(std::min(textWidth + 24, pillMaximumWidth)),
                  std::ceil(titleMetrics.height() + 1 + valueMetrics.height() + 16));
}

void UpdateOfferView::paintVersionPill(QPainter &painter, const QRectF &rect, const QString &title,
                                       const QString &value, const QVColor &tint, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(QVPaint::roundedRect(rect, 10), QVTheme::controlFill.resolve(scheme));
    QVPaint::strokeInside(painter, rect, 10, 0.8, QVTheme::controlStroke.resolve(scheme));

    const QRectF inner = rect.adjusted(12, 8, -12, -8);
    const QFontMetricsF titleMetrics(pillTitleFont());
    const QFontMetricsF valueMetrics(pillValueFont());
    painter.setFont(pillTitleFont());
    painter.setPen(tint.withOpacity(0.75).resolve(scheme));
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     titleMetrics.elidedText(title.toUpper(), Qt::ElideRight, inner.width()));
    painter.setFont(pillValueFont());
    painter.setPen(tint.resolve(scheme));
    QVPlainText::draw(
        painter,
        QRectF(inner.left(), inner.top() + titleMetrics.height() + 1, inner.width(), valueMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QVPlainText::fittedName(text::Outside(value), valueMetrics, inner.width(), Qt::ElideMiddle));
    painter.restore();
}

QString UpdateOfferView::changelogEntryText(const QString &entry, const QFont &font, double width)
{
    const QFontMetricsF metrics(font);
    QList<text::Shown> words = text::shownOnOneLine(text::Outside(entry)).words();
    for (text::Shown &word : words)
        word = QVPlainText::elidedShown(word, metrics, width);
    return text::isolated(text::Shown::joinedBySpaces(words)).text();
}

QString UpdateOfferView::addressCaption(const QUrl &url, double width)
{
    // Only the two ends can show: measuring a whole address of any length on every paint would not do.
    constexpr qsizetype endLength = 300;
    QString text = url.toString(QUrl::FullyEncoded);
    if (text.size() > 2 * endLength + 1)
        text = text.left(endLength) + QChar(0x2026) + text.right(endLength);
    return QFontMetricsF(addressFont()).elidedText(text, Qt::ElideMiddle, width);
}
