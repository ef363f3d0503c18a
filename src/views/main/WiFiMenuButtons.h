#pragma once

// The Wi-Fi menu's two busy-aware buttons, shared by the code that builds the menu and the code
// that refreshes it.

#include "design/GlassButtons.h"
#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVFocusRing.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/main/PopoverParts.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>

// The header's refresh button: a glass circle with the arrow, or a small spinner while a scan runs.
class WiFiRefreshButton : public QAbstractButton {
public:
    explicit WiFiRefreshButton(QWidget *parent) : QAbstractButton(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
        QVFocusRing::follow(this);
    }

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy)
    {
        if (busy == m_busy)
            return;
        m_busy = busy;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QVColorScheme scheme = QVAppearance::schemeOf(this);
        if (!m_busy) {
            GlassIconButton::paint(painter, QRectF(rect()), QStringLiteral("arrow.clockwise"), 1.0, scheme);
            if (QVFocusRing::shows(this))
                QVFocusRing::paintEllipse(painter, QRectF(rect()), scheme);
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        QVPaint::glassMaterial(painter, circle, false, scheme);
        QVPaint::strokeInside(painter, QRectF(rect()), -1, 1.0, QVTheme::controlStroke.resolve(scheme));
        // The small spinner (16) scaled to 0.72 in its 28 × 28 frame.
        const double side = 16 * 0.72;
        const QRectF spinner(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        ActivitySpinner::paint(painter, spinner, ActivitySpinner::turnAt(QVClock::instance().nowMs()),
                               QVTheme::textSecondary.resolve(scheme));
        QVClock::instance().requestFrame(this);
    }
    bool hitButton(const QPoint &pos) const override
    {
        const QPointF d = QPointF(pos) - QRectF(rect()).center();
        return d.x() * d.x() + d.y() * d.y() <= 16.0 * 16.0;
    }

private:
    bool m_busy = false;
};

// The join panel's call to action: "Se connecter" with its arrow, or "Connexion…" with a spinner
// while a join runs; dimmed while a secured network has no password yet.
class WiFiJoinButton : public PrimaryActionButton {
public:
    explicit WiFiJoinButton(QWidget *parent) : PrimaryActionButton(QStringLiteral("Se connecter"), parent)
    {
        setSymbol(QStringLiteral("arrow.right.circle.fill"), 9);
    }

    bool isDimmed() const { return m_dimmed; }
    void setDimmed(bool dimmed)
    {
        m_dimmed = dimmed;
        update();
    }
    void setConnecting(bool connecting)
    {
        setBusy(connecting);
        setText(connecting ? QStringLiteral("Connexion…") : QStringLiteral("Se connecter"));
    }

    QSize sizeHint() const override
    {
        // Wide enough for either label, so the row does not move when a join starts.
        return capsuleSize(
                   Label{QStringLiteral("Se connecter"), QStringLiteral("arrow.right.circle.fill"), 9})
            .expandedTo(capsuleSize(Label{QStringLiteral("Connexion…"), QStringLiteral("wifi"), 9}))
            .toSize();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_dimmed ? 0.55 : 1.0);
        const QVColorScheme scheme = QVAppearance::schemeOf(this);
        const QRectF capsule(rect());
        if (!style().isBusy) {
            paintCapsule(painter, capsule, Label{text(), QStringLiteral("arrow.right.circle.fill"), 9},
                         style(), 1.0, scheme);
            paintRing(painter, capsule);
            return;
        }
        // Busy: the capsule alone, then the mini spinner (scaled 0.65) and the text in the busy ink.
        paintCapsule(painter, capsule, Label{QString(), QString(), 9}, style(), 1.0, scheme);
        const QFont font = QVFonts::font(13, QVFonts::Weight::semibold, QVFonts::Design::rounded);
        const double spinnerSide = 10 * 0.65 + 2;
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
        double x = capsule.center().x() - (spinnerSide + 5 + textWidth) / 2;
        const QColor ink = QVTheme::textSecondary.resolve(scheme);
        ActivitySpinner::paint(painter,
                               QRectF(x, capsule.center().y() - spinnerSide / 2, spinnerSide, spinnerSide),
                               ActivitySpinner::turnAt(QVClock::instance().nowMs()), ink);
        x += spinnerSide + 5;
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(x, capsule.top(), capsule.right() - x, capsule.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text());
        paintRing(painter, capsule);
        QVClock::instance().requestFrame(this);
    }

private:
    // At full strength even while the button is dimmed: the keyboard user must see where focus is.
    void paintRing(QPainter &painter, const QRectF &capsule) const
    {
        painter.setOpacity(1.0);
        QVFocusRing::paintIfShown(painter, this, capsule, -1);
    }

    bool m_dimmed = false;
};
