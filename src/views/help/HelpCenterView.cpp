#include "views/help/HelpCenterView.h"

#include "design/QVAnnouncer.h"

#include "BuildInfo.h"
#include "design/AppMark.h"
#include "design/AuroraBackground.h"
#include "design/GlassButtons.h"
#include "design/QVCrossFade.h"
#include "design/QVFocusRing.h"
#include "design/QVFonts.h"
#include "design/QVItemList.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVShadowCaster.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "model/SafeText.h"
#include "views/help/FAQArtwork.h"
#include "views/help/HelpCenterParts.h"
#include "views/help/HelpPieces.h"
#include "views/help/HelpSearch.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using helppieces::label;
using Weight = QVFonts::Weight;

namespace {

// The hero's illustration: its box is the card itself; its soft drop shadow is cast by `host`
// around it, so the hero takes no room for it.
FAQArtwork *shadowedArtwork(FAQArtwork::Kind kind, QSize size, QWidget *host)
{
    auto *artwork = new FAQArtwork(kind);
    artwork->setObjectName(QStringLiteral("helpHeroArtwork"));
    artwork->setFixedSize(size);
    new QVShadowCaster(
        artwork, QVPaint::shadowMargins(12, QPointF(0, 6)),
        [artwork](QPainter &painter, const QRectF &card) {
            painter.setRenderHint(QPainter::Antialiasing);
            QVPaint::shadow(painter, card, FAQArtwork::cornerRadius(card.size()),
                            QVTheme::shadow(0.18).resolve(artwork), 12, QPointF(0, 6));
        },
        host);
    return artwork;
}

// The answers column inside its scroll area. Its height is the one its layout needs at the width it
// is given: its minimum height is none, since the layout's own minimum adds up every wrapped text at
// its narrowest (a few words a line), far taller than the column ever is, and the scroll area would
// let the column run that far past its footer.
class HelpColumn : public QWidget {
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override { return QSize(QWidget::minimumSizeHint().width(), 0); }
};

QVLabel *withName(QVLabel *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

HelpCenterView::HelpCenterView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("helpCenterView"));
    // The view itself holds the keyboard focus when shown, so typing goes nowhere until the reader
    // clicks into the search field.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(QStringLiteral("Centre d'aide"));
    setMinimumSize(880, 600);

    m_background = new AuroraBackground(this);
    m_background->lower();

    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(buildSidebar());
    columns->addWidget(new HelpHairline(Qt::Vertical));
    columns->addWidget(buildContent(), 1);
    refresh();
}

QString HelpCenterView::versionCaption()
{
    return QString::fromUtf8(ombrevalte::buildinfo::displayName) + QLatin1Char(' ') +
           QString::fromUtf8(ombrevalte::buildinfo::version) + QStringLiteral(" · Linux · ") +
           QString::fromUtf8(ombrevalte::buildinfo::architecture);
}

QList<FAQEntry> HelpCenterView::visibleEntries() const
{
    return helpsearch::visibleEntries(FAQLibrary::entries(), m_query, m_topic);
}

void HelpCenterView::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    refresh();
    // The count beside the field follows each edit: said when it changes, not at every key.
    if (!m_query.isEmpty()) {
        const QString count = helpsearch::resultCountText(visibleEntries().size());
        if (count != m_saidCount)
            QVAnnouncer::announce(this, count);
        m_saidCount = count;
    } else {
        m_saidCount.clear();
    }
    emit stateChanged();
}

void HelpCenterView::chooseTopic(std::optional<HelpTopic> topic)
{
    m_topic = topic;
    m_query.clear();
    m_saidCount.clear();
    refresh();
    QVAnnouncer::announce(this, QStringLiteral("Rubrique ") + helptopic::presentation(topic).title +
                                    QStringLiteral(" sélectionnée, ") +
                                    helpsearch::questionCountText(visibleEntries().size()));
    emit stateChanged();
}

void HelpCenterView::showAllQuestions()
{
    m_query.clear();
    m_topic.reset();
    refresh();
    emit stateChanged();
}

QWidget *HelpCenterView::buildSidebar()
{
    auto *sidebar = new GlassBackground(GlassBackground::Shape::rectangle);
    sidebar->setObjectName(QStringLiteral("helpSidebar"));
    sidebar->setFixedWidth(224);
    auto *column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: the mark's square sits 16 from the edge and 36 from the top; its shadow falls below the
    // header, so the sidebar hosts it.
    auto *header = new QWidget;
    header->setFixedHeight(36 + 34);
    auto *mark = new AppMark(34, header);
    mark->setObjectName(QStringLiteral("helpSidebarMark"));
    mark->move(16, 36);
    mark->setShadowHost(sidebar);
    auto *names = new QVBoxLayout(header);
    names->setContentsMargins(16 + 34 + 9, 36, 16, 0);
    names->setSpacing(0);
    names->addStretch(1);
    names->addWidget(label(QStringLiteral("Ombrevalte"), 14, Weight::bold, QVTheme::textPrimary));
    names->addWidget(label(QStringLiteral("Centre d'aide"), 8.5, Weight::medium, QVTheme::textTertiary));
    names->addStretch(1);
    column->addWidget(header);

    auto *caption = label(QStringLiteral("GUIDE & FAQ"), 8.5, Weight::bold, QVTheme::textTertiary);
    caption->setContentsMargins(17, 26, 17, 0);
    column->addWidget(caption);

    // The topics are one Tab stop; the arrow keys move among them.
    m_topicList = new QVItemList;
    m_topicList->setObjectName(QStringLiteral("helpTopicList"));
    m_topicList->setAccessibleName(QStringLiteral("Sujets"));
    auto *rows = new QVBoxLayout(m_topicList);
    rows->setContentsMargins(9, 8, 9, 0);
    rows->setSpacing(2);
    const QList<FAQEntry> &all = FAQLibrary::entries();
    QList<std::optional<HelpTopic>> topics{std::nullopt};
    for (HelpTopic topic : helptopic::allCases)
        topics.append(topic);
    for (const std::optional<HelpTopic> &topic : topics) {
        const auto count = topic ? std::count_if(all.begin(), all.end(),
                                                 [&](const FAQEntry &e) { return e.topic == *topic; })
                                 : all.size();
        auto *row = new HelpTopicRow(topic, int(count));
        connect(row, &QAbstractButton::clicked, this, [this, topic] {
            // The highlight and the answers change together in an ease-in-out of 0.18 s.
            if (topic != m_topic || !m_query.isEmpty())
                QVCrossFade::begin(this, QVAnimation::easeInOut(0.18));
            chooseTopic(topic);
        });
        m_rows.append(row);
        rows->addWidget(row);
    }
    m_topicList->setItems(QList<QWidget *>(m_rows.cbegin(), m_rows.cend()));
    column->addWidget(m_topicList);
    column->addStretch(1);
    column->addSpacing(14);

    // The creator card at the foot of the sidebar.
    auto *card = new QVBoxLayout;
    card->setContentsMargins(13, 0, 13, 14);
    card->setSpacing(8);
    card->addWidget(new HelpHairline(Qt::Horizontal));
    card->addSpacing(2);

    auto *identity = new QHBoxLayout;
    identity->setSpacing(8);
    identity->addWidget(new HelpMonogram({30, 10, 0.9, false}));
    auto *who = new QVBoxLayout;
    who->setSpacing(0);
    who->addWidget(label(QStringLiteral("Orvandel Pradeck"), 10.5, Weight::bold, QVTheme::textPrimary));
    who->addWidget(
        label(QStringLiteral("Créateur de l'application"), 7.6, Weight::medium, QVTheme::textTertiary));
    identity->addLayout(who, 1);
    card->addLayout(identity);

    CapsuleButton::Style linkStyle = helppieces::capsule();
    linkStyle.symbolSize = 7;
    linkStyle.textSize = 8;
    linkStyle.foreground = QVTheme::textSecondary;
    linkStyle.fill = QVTheme::controlFill;
    linkStyle.stroke = QVTheme::controlStroke;
    auto *links = new QHBoxLayout;
    links->setSpacing(5);
    linkStyle.symbol = QStringLiteral("safari");
    auto *site = new CapsuleButton(QStringLiteral("Site"), linkStyle);
    site->setObjectName(QStringLiteral("helpSiteLink"));
    connect(site, &QAbstractButton::clicked, this, &HelpCenterView::siteRequested);
    linkStyle.symbol = QStringLiteral("info.circle");
    auto *about = new CapsuleButton(QStringLiteral("À propos"), linkStyle);
    about->setObjectName(QStringLiteral("helpAboutLink"));
    connect(about, &QAbstractButton::clicked, this, &HelpCenterView::aboutRequested);
    links->addWidget(site);
    links->addWidget(about);
    links->addStretch(1);
    card->addLayout(links);

    card->addWidget(
        withName(label(versionCaption(), 7, Weight::regular, QVTheme::textTertiary), "helpVersionCaption"));
    column->addLayout(card);
    return sidebar;
}

QWidget *HelpCenterView::buildHero(QWidget *shadowHost)
{
    auto *hero = new QWidget;
    hero->setObjectName(QStringLiteral("helpHero"));
    auto *row = new QHBoxLayout(hero);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addStretch(1);
    texts->addWidget(
        label(QStringLiteral("Guide & questions fréquentes"), 23, Weight::bold, QVTheme::textPrimary));
    auto *subtitle =
        label(QStringLiteral("Scannez votre réseau, changez de Wi-Fi, renommez vos appareils et comprenez "
                             "chaque estimation d'énergie."),
              11, Weight::regular, QVTheme::textSecondary, true);
    subtitle->setMaximumWidth(440);
    subtitle->setLineSpacing(2.5);
    texts->addWidget(subtitle);
    auto *chips = new QHBoxLayout;
    chips->setContentsMargins(0, 2, 0, 0);
    chips->setSpacing(6);
    const std::pair<const char *, const char *> shortcuts[] = {
        {"Ctrl+R", "Scanner"}, {"Ctrl+Maj+D", "Démo"}, {"Ctrl+?", "Aide"}};
    for (const auto &[key, what] : shortcuts) {
        auto *chip = new ShortcutChip(QString::fromUtf8(key), QString::fromUtf8(what));
        chip->setObjectName(QStringLiteral("helpShortcut"));
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    texts->addLayout(chips);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    row->addStretch(0);
    row->addWidget(shadowedArtwork(FAQArtwork::Kind::scan, QSize(158, 102), shadowHost), 0, Qt::AlignVCenter);
    return hero;
}

QWidget *HelpCenterView::buildEmptyResults()
{
    auto *panel = new ControlFrame(16);
    panel->setObjectName(QStringLiteral("helpEmptyResults"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(9);
    auto *symbol =
        new SymbolView(QStringLiteral("text.magnifyingglass"), 22, QVTheme::cyan.withOpacity(0.75));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    m_emptyQuery = new HelpWrapAnywhereLabel(QVFonts::font(13, Weight::semibold, QVFonts::Design::rounded),
                                             QVTheme::textPrimary);
    m_emptyQuery->setObjectName(QStringLiteral("helpEmptyQuery"));
    column->addWidget(m_emptyQuery);
    auto *hint = label(QStringLiteral("Essayez « Wi-Fi », « MAC », « renommer » ou « annuelle »."), 10,
                       Weight::regular, QVTheme::textTertiary, true);
    hint->setObjectName(QStringLiteral("helpEmptyHint"));
    hint->setAlignment(Qt::AlignHCenter);
    column->addWidget(hint);
    column->addSpacing(4);
    auto *reset = new PrimaryActionButton(QStringLiteral("Afficher toutes les questions"));
    reset->setObjectName(QStringLiteral("helpShowAll"));
    reset->setStyle({false, QVTheme::cyan, std::nullopt});
    connect(reset, &QAbstractButton::clicked, this, &HelpCenterView::showAllQuestions);
    column->addWidget(reset, 0, Qt::AlignHCenter);
    return panel;
}

QWidget *HelpCenterView::buildFooter()
{
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("helpFooter"));
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(9);
    column->addWidget(new HelpHairline(Qt::Horizontal));

    auto *warning = new QHBoxLayout;
    warning->setSpacing(6);
    warning->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle"), 8, QVTheme::amber), 0,
                       Qt::AlignTop);
    warning->addWidget(
        label(QStringLiteral("Les puissances sont des estimations par profil, pas des mesures au "
                             "compteur. Ombrevalte ne remplace ni une pince ampèremétrique ni une "
                             "prise connectée."),
              8.6, Weight::regular, QVTheme::textTertiary, true),
        1);
    column->addLayout(warning);

    auto *credit = new QHBoxLayout;
    credit->setSpacing(0);
    credit->addWidget(label(QStringLiteral("Application créée par Orvandel Pradeck."), 8.4, Weight::medium,
                            QVTheme::textTertiary));
    CapsuleButton::Style plain = helppieces::capsule();
    plain.textSize = 8.4;
    // Room around the text for the keyboard's ring, which would otherwise cover it.
    plain.paddingH = QVFocusRing::width + QVFocusRing::innerWidth + 2;
    plain.paddingV = QVFocusRing::width + QVFocusRing::innerWidth;
    plain.foreground = QVTheme::cyan;
    plain.strokeWidth = 0;
    auto *about = new CapsuleButton(QStringLiteral("À propos"), plain);
    about->setObjectName(QStringLiteral("helpFooterAbout"));
    connect(about, &QAbstractButton::clicked, this, &HelpCenterView::aboutRequested);
    credit->addWidget(about);
    credit->addStretch(1);
    column->addLayout(credit);
    return footer;
}

QWidget *HelpCenterView::buildContent()
{
    auto *content = new HelpColumn;
    content->setObjectName(QStringLiteral("helpContent"));
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(26, 38, 26, 24);
    column->setSpacing(18);
    column->addWidget(buildHero(content));
    m_searchBar = new HelpSearchBar;
    connect(m_searchBar, &HelpSearchBar::queryEdited, this, &HelpCenterView::setQuery);
    connect(m_searchBar, &HelpSearchBar::clearRequested, this, [this] { setQuery(QString()); });
    column->addWidget(m_searchBar, 0, Qt::AlignLeft);

    // Every section and card is built once; the state only shows and hides them.
    for (HelpTopic topic : helptopic::allCases) {
        const helptopic::Presentation look = helptopic::presentation(topic);
        auto *section = new QWidget;
        section->setObjectName(QStringLiteral("helpSection.") + helptopic::rawValue(topic));
        auto *stack = new QVBoxLayout(section);
        stack->setContentsMargins(0, 2, 0, 0);
        stack->setSpacing(9);
        auto *header = new QHBoxLayout;
        header->setSpacing(6);
        auto *title = new SectionLabel(look.title, look.symbol, SectionLabel::topic(look.accent));
        title->setObjectName(QStringLiteral("helpSectionTitle"));
        header->addWidget(title);
        header->addStretch(1);
        auto *count = label(QString(), 8, Weight::semibold, QVTheme::textTertiary);
        count->setFont(QVFonts::monospacedDigits(count->font()));
        count->setObjectName(QStringLiteral("helpSectionCount"));
        header->addWidget(count);
        stack->addLayout(header);
        for (const FAQEntry &entry : FAQLibrary::entries()) {
            if (entry.topic != topic)
                continue;
            auto *card = new FAQCard(entry);
            m_cards.append(card);
            stack->addWidget(card);
        }
        m_sections.insert(topic, section);
        m_sectionCounts.insert(topic, count);
        column->addWidget(section);
    }
    m_emptyResults = buildEmptyResults();
    column->addWidget(m_emptyResults);
    column->addWidget(buildFooter());
    column->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("helpScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus); // no Tab stop: the focused control scrolls itself into view
    qvHideScrollBackground(m_scroll);
    qvHideScrollIndicators(m_scroll);
    qvSetScrollContent(m_scroll, content);
    // Tab coming from the topics into the footer would otherwise leave it out of sight, its ring unseen.
    qvKeepFocusInSight(m_scroll);
    return m_scroll;
}

void HelpCenterView::refresh()
{
    const QList<FAQEntry> visible = visibleEntries();
    QSet<QString> shownIds;
    for (const FAQEntry &entry : visible)
        shownIds.insert(entry.id);
    for (FAQCard *card : std::as_const(m_cards))
        card->setVisible(shownIds.contains(card->entry().id));
    for (HelpTopic topic : helptopic::allCases) {
        const auto count = std::count_if(visible.begin(), visible.end(),
                                         [&](const FAQEntry &e) { return e.topic == topic; });
        m_sections.value(topic)->setVisible(count > 0);
        m_sectionCounts.value(topic)->setText(QString::number(count));
    }
    m_emptyResults->setVisible(visible.isEmpty());
    m_emptyQuery->setText(QStringLiteral("Aucune réponse pour « ") +
                          text::isolatedName(text::Outside(m_query)).text() + QStringLiteral(" »"));
    m_searchBar->showState(m_query, visible.size());
    for (HelpTopicRow *row : std::as_const(m_rows))
        row->setSelected(row->topic() == m_topic && m_query.isEmpty());
    // Tab comes into the topics on the one shown, unless the keyboard is among them already.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !m_topicList->isAncestorOf(focus)) {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i]->topic() == m_topic)
                m_topicList->setCurrentIndex(i);
    }
}

void HelpCenterView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // The first Escape empties a search that holds text; the next one closes the window.
    if (!m_query.isEmpty()) {
        setQuery(QString());
        return;
    }
    window()->close();
}

void HelpCenterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
}
