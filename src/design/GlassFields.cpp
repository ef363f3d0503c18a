#include "design/GlassFields.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVFocusRing.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTextFieldFocuser.h"
#include "design/QVTheme.h"
#include "design/QVTypedField.h"
#include "design/SymbolView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr double searchPadding = 9;
constexpr double searchSpacing = 6;
constexpr double magnifierWidth = 11;

} // namespace

GlassSearchField::GlassSearchField(QWidget *parent)
    : QWidget(parent), m_edit(new QVTypedField(QString(), this)),
      m_clear(new SymbolButton(QStringLiteral("xmark.circle.fill"), 9, QVTheme::textTertiary,
                               QSizeF(1.5, 1.5), this)),
      m_focuser(new QVTextFieldFocuser(this))
{
    setObjectName(QStringLiteral("glassSearchField"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(28);
    m_edit->setObjectName(QStringLiteral("glassSearchFieldText"));
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(QStringLiteral("Rechercher un appareil"));
    m_edit->setFont(QVFonts::font(9.5, QVFonts::Weight::regular, QVFonts::Design::rounded));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->installEventFilter(this);
    m_clear->setObjectName(QStringLiteral("glassSearchFieldClear"));
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->hide();
    // The clear button is a Tab stop while it shows, after the text.
    m_clear->setFocusPolicy(Qt::TabFocus);
    m_edit->setAccessibleName(QStringLiteral("Rechercher un appareil"));
    m_clear->setAccessibleName(QStringLiteral("Effacer la recherche"));
    QVAccessible::install();
    QVFocusRing::follow(this, m_edit);
    m_focuser->lower();
    connect(m_edit, &QVTypedField::typedTextChanged, this, [this](const QString &t) {
        m_clear->setVisible(!t.isEmpty());
        emit textChanged(t);
    });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_edit->clear(); });
    connect(&QVAppearance::instance(), &QVAppearance::schemeChanged, this, &GlassSearchField::restyle);
    connect(&QVAppearance::instance(), &QVAppearance::widgetSchemeChanged, this, &GlassSearchField::restyle);
    restyle();
}

QString GlassSearchField::text() const
{
    return m_edit->typedText();
}

void GlassSearchField::setText(const QString &text)
{
    m_edit->setTypedText(text);
}

QLineEdit *GlassSearchField::lineEdit() const
{
    return m_edit;
}

void GlassSearchField::becomeFocused()
{
    if (!m_focused) {
        m_focused = true;
        update();
    }
    m_focuser->setActive(true);
}

void GlassSearchField::restyle()
{
    QPalette p = QVTheme::palette(QVAppearance::schemeOf(this));
    m_edit->setPalette(p);
    update();
}

void GlassSearchField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        restyle();
    QWidget::changeEvent(event);
}

void GlassSearchField::layoutChildren()
{
    const double left = searchPadding + magnifierWidth + searchSpacing;
    const double clearWidth = m_clear->width() + searchSpacing;
    const int editWidth = int(std::max(0.0, width() - left - searchPadding - clearWidth));
    m_edit->setGeometry(int(left), 0, editWidth, height());
    m_clear->move(int(width() - searchPadding - m_clear->width()), (height() - m_clear->height()) / 2);
    m_focuser->setGeometry(m_edit->geometry());
}

void GlassSearchField::resizeEvent(QResizeEvent *event)
{
    layoutChildren();
    QWidget::resizeEvent(event);
}

void GlassSearchField::mousePressEvent(QMouseEvent *event)
{
    becomeFocused();
    QWidget::mousePressEvent(event);
}

bool GlassSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::MouseButtonPress)
        becomeFocused();
    // Escape in a field holding text empties it first; the window's own Escape command (a shortcut)
    // gets the next one. Claiming the override is what keeps the shortcut from taking this one.
    if (watched == m_edit &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !m_edit->text().isEmpty()) {
            key->accept();
            if (event->type() == QEvent::KeyPress)
                m_edit->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GlassSearchField::paintFrame(QPainter &painter, const QRectF &capsule, bool focused,
                                  QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(QVPaint::capsule(capsule), QVTheme::controlFill.resolve(scheme));
    QVPaint::strokeInside(
        painter, capsule, -1, 0.8,
        (focused ? QVTheme::cyan.withOpacity(0.35) : QVTheme::controlStroke).resolve(scheme));
    const QRectF glass(capsule.left() + searchPadding, capsule.top(), magnifierWidth, capsule.height());
    QVSymbols::draw(painter, glass, QStringLiteral("magnifyingglass"), 9,
                    (focused ? QVTheme::cyan.withOpacity(0.9) : QVTheme::textTertiary).resolve(scheme));
    painter.restore();
}

void GlassSearchField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter, QRectF(rect()), m_focused, QVAppearance::schemeOf(this));
    QVFocusRing::paintIfShown(painter, this, QRectF(rect()), -1);
}

GlassProgressBar::GlassProgressBar(double value, const QVColor &tint, double height, QWidget *parent)
    : QWidget(parent), m_value(value), m_tint(tint), m_height(height)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(int(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GlassProgressBar::setValue(double value)
{
    m_value = value;
    update();
}

void GlassProgressBar::setTint(const QVColor &tint)
{
    m_tint = tint;
    update();
}

QSize GlassProgressBar::sizeHint() const
{
    return QSize(120, int(std::ceil(m_height)));
}

double GlassProgressBar::clampedFraction(double value)
{
    // An unknown value (NaN) shows nothing rather than a full bar.
    if (std::isnan(value) || value < 0.0)
        return 0.0;
    if (value >= 1.0)
        return 1.0;
    return value;
}

void GlassProgressBar::paint(QPainter &painter, const QRectF &rect, double value, const QVColor &tint,
                             QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(QVPaint::capsule(rect), QVTheme::track.resolve(scheme));
    const double width = rect.width() * clampedFraction(value);
    if (width > 0) {
        const QRectF fill(rect.left(), rect.top(), width, rect.height());
        QVPaint::shadow(painter, fill, rect.height() / 2, tint.withOpacity(0.5).resolve(scheme), 5,
                        QPointF());
        painter.fillPath(QVPaint::capsule(fill),
                         QVPaint::linear(fill.topLeft(), fill.topRight(),
                                         {tint.withOpacity(0.7).resolve(scheme), tint.resolve(scheme)}));
    }
    painter.restore();
}

void GlassProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_value, m_tint, QVAppearance::schemeOf(this));
}
