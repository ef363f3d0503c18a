#include "views/help/HelpCenterParts.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVFocusRing.h"
#include "design/QVFonts.h"
#include "design/QVKeyPress.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "design/QVTypedField.h"
#include "design/SymbolView.h"
#include "views/help/FAQArtwork.h"
#include "views/help/HelpPieces.h"
#include "views/help/HelpSearch.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using helppieces::label;
using Weight = QVFonts::Weight;

namespace {

QFont rounded(double size, Weight weight)
{
    return QVFonts::font(size, weight, QVFonts::Design::rounded);
}

} // namespace

HelpTopicRow::HelpTopicRow(std::optional<HelpTopic> topic, int count, QWidget *parent)
    : QVSelectableRow(parent), m_topic(topic), m_count(count)
{
    setObjectName(QStringLiteral("helpTopicRow.") +
                  (topic ? helptopic::rawValue(*topic) : QStringLiteral("all")));
    // "&&" keeps a title's "&" a character, never a mnemonic (which would also drop it from the
    // name a screen reader reads); the row paints the title itself.
    setText(helptopic::presentation(topic).title.replace(QLatin1Char('&'), QStringLiteral("&&")));
    setFixedHeight(28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab reaches it; a click chooses the topic without moving the keyboard focus, as before.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    QVFocusRing::follow(this);
}

QString HelpTopicRow::rowName() const
{
    return helptopic::presentation(m_topic).title;
}

QString HelpTopicRow::rowDetails() const
{
    return helpsearch::questionCountText(m_count);
}

void HelpTopicRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void HelpTopicRow::keyPressEvent(QKeyEvent *event)
{
    // Return chooses the focused topic as Space does, once per press.
    if (qvkeypress::isReturn(event)) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void HelpTopicRow::paint(QPainter &painter, const QRectF &rect, const helptopic::Presentation &presentation,
                         int count, bool selected, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = presentation.accent.resolve(scheme);
    if (selected) {
        painter.fillPath(QVPaint::roundedRect(rect, 7),
                         presentation.accent.withOpacity(0.12).resolve(scheme));
        QVPaint::strokeInside(painter, rect, 7, 0.8, presentation.accent.withOpacity(0.22).resolve(scheme));
    }
    const QRectF inner = rect.adjusted(8, 0, -8, 0);
    const QColor tertiary = QVTheme::textTertiary.resolve(scheme);
    QVSymbols::draw(painter, QRectF(inner.left(), inner.top(), 14, inner.height()), presentation.symbol, 9.5,
                    selected ? accent : tertiary);

    const QString number = QString::number(count);
    const QFont countFont = QVFonts::monospacedDigits(rounded(8, Weight::semibold));
    const double countWidth = QFontMetricsF(countFont).horizontalAdvance(number);
    painter.setFont(countFont);
    painter.setPen(selected ? accent : tertiary);
    painter.drawText(QRectF(inner.right() - countWidth - 1, inner.top(), countWidth + 1, inner.height()),
                     Qt::AlignRight | Qt::AlignVCenter, number);

    const double titleLeft = inner.left() + 14 + 8;
    painter.setFont(rounded(10.5, selected ? Weight::semibold : Weight::medium));
    painter.setPen((selected ? QVTheme::textPrimary : QVTheme::textSecondary).resolve(scheme));
    painter.drawText(
        QRectF(titleLeft, inner.top(), inner.right() - countWidth - 8 - titleLeft, inner.height()),
        Qt::AlignLeft | Qt::AlignVCenter, presentation.title);
    painter.restore();
}

void HelpTopicRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), helptopic::presentation(m_topic), m_count, m_selected,
          QVAppearance::schemeOf(this));
    QVFocusRing::paintIfShown(painter, this, QRectF(rect()), 7);
}

ShortcutChip::ShortcutChip(const QString &key, const QString &label, QWidget *parent)
    : QWidget(parent), m_key(key), m_label(label)
{
    // Painted, so told to screen readers here: "Scanner : Ctrl+R".
    setAccessibleName(label + QStringLiteral(" : ") + key);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QRectF ShortcutChip::keyRect(const QString &key)
{
    const QFontMetricsF metrics(rounded(7.5, Weight::bold));
    return QRectF(0, 0, metrics.horizontalAdvance(key) + 10, metrics.height() + 5);
}

QSize ShortcutChip::sizeHint() const
{
    const QRectF keyBox = keyRect(m_key);
    const double labelWidth = QFontMetricsF(rounded(8, Weight::medium)).horizontalAdvance(m_label);
    return QSize(int(std::ceil(keyBox.width() + 4 + labelWidth)), int(std::ceil(keyBox.height())));
}

void ShortcutChip::paint(QPainter &painter, const QPointF &origin, double height, const QString &key,
                         const QString &label, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF keyBox = keyRect(key);
    keyBox.moveTopLeft(QPointF(origin.x(), origin.y() + (height - keyBox.height()) / 2));
    painter.fillPath(QVPaint::roundedRect(keyBox, 4), QVTheme::controlFill.resolve(scheme));
    QVPaint::strokeInside(painter, keyBox, 4, 0.7, QVTheme::controlStroke.resolve(scheme));
    painter.setFont(rounded(7.5, Weight::bold));
    painter.setPen(QVTheme::textSecondary.resolve(scheme));
    painter.drawText(keyBox, Qt::AlignCenter, key);
    painter.setFont(rounded(8, Weight::medium));
    painter.setPen(QVTheme::textTertiary.resolve(scheme));
    painter.drawText(QRectF(keyBox.right() + 4, origin.y(), 400, height), Qt::AlignLeft | Qt::AlignVCenter,
                     label);
    painter.restore();
}

void ShortcutChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QPointF(0, 0), height(), m_key, m_label, QVAppearance::schemeOf(this));
}

HelpSearchBar::HelpSearchBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("helpSearchBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(340, 30);

    m_magnifier = new SymbolView(QStringLiteral("magnifyingglass"), 10, QVTheme::textTertiary, this);
    // A pasted search shows its overrides and invisible characters as marks while it is edited.
    m_field = new QVTypedField(QString(), this);
    m_field->setObjectName(QStringLiteral("helpSearchField"));
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_TranslucentBackground);
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    m_field->setPlaceholderText(QStringLiteral("Rechercher une question, un mot-clé…"));
    m_field->setAccessibleName(QStringLiteral("Rechercher dans l'aide"));
    m_field->setFont(rounded(10.5, Weight::regular));
    qvForeground(m_field, QVTheme::textPrimary);
    m_clear =
        new SymbolButton(QStringLiteral("xmark.circle.fill"), 9.5, QVTheme::textTertiary, QSizeF(0, 0), this);
    m_clear->setObjectName(QStringLiteral("helpSearchClear"));
    m_clear->setAccessibleName(QStringLiteral("Effacer la recherche"));
    // Tab reaches it after the field; a click still leaves the focus where it was.
    m_clear->setFocusPolicy(Qt::TabFocus);
    m_count = label(QString(), 8.5, Weight::medium, QVTheme::textTertiary);
    m_count->setObjectName(QStringLiteral("helpResultCount"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(11, 0, 11, 0);
    row->setSpacing(7);
    row->addWidget(m_magnifier);
    row->addWidget(m_field, 1);
    row->addWidget(m_clear);
    row->addWidget(m_count);

    QVFocusRing::follow(this, m_field);
    connect(m_field, &QLineEdit::textEdited, this, [this] { emit queryEdited(m_field->typedText()); });
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        // The button hides once the text is gone: a keyboard user goes on typing in the field.
        if (m_clear->hasFocus())
            m_field->setFocus(Qt::OtherFocusReason);
        emit clearRequested();
    });
    showState(QString(), 0);
}

void HelpSearchBar::showState(const QString &query, qsizetype resultCount)
{
    if (m_field->typedText() != query)
        m_field->setTypedText(query);
    const bool active = !query.isEmpty();
    m_magnifier->setColour(active ? QVTheme::cyan : QVTheme::textTertiary);
    m_clear->setVisible(active);
    m_count->setVisible(active);
    m_count->setText(helpsearch::resultCountText(resultCount));
}

QLineEdit *HelpSearchBar::field() const
{
    return m_field;
}

void HelpSearchBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    const QRectF capsule(rect());
    painter.fillPath(QVPaint::capsule(capsule), QVTheme::controlFill.resolve(scheme));
    QVPaint::strokeInside(painter, capsule, -1, 0.8, QVTheme::controlStroke.resolve(scheme));
    if (QVFocusRing::shows(m_field))
        QVFocusRing::paint(painter, capsule, -1, scheme);
}

FAQCard::FAQCard(const FAQEntry &entry, QWidget *parent) : ControlFrame(14, 0.8, parent), m_entry(entry)
{
    setObjectName(QStringLiteral("faqCard.") + entry.id);
    auto *artwork = new FAQArtwork(entry.artwork);
    artwork->setObjectName(QStringLiteral("faqCardArtwork"));
    artwork->setFixedSize(122, 84);

    auto *question = label(entry.question, 12, Weight::semibold, QVTheme::textPrimary, true);
    question->setObjectName(QStringLiteral("faqQuestion"));
    auto *answer = label(entry.answer, 10.2, Weight::regular, QVTheme::textSecondary, true);
    answer->setObjectName(QStringLiteral("faqAnswer"));
    qvTextSelection(answer);
    answer->setLineSpacing(2.8);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 1, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(question);
    texts->addWidget(answer);
    texts->addStretch(1);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(13);
    row->addWidget(artwork, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
}
