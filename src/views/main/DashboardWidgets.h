#pragma once

#include "design/QVColor.h"
#include "design/QVFonts.h"

#include <QAbstractButton>
#include <QWidget>

class QVLabel;

// Small building blocks the dashboard's rows share.
namespace dashboard {

// A one-line plain-text label in the given face and theme colour.
QVLabel *text(const QString &value, double size, QVFonts::Weight weight, QVFonts::Design design,
              const QVColor &colour, QWidget *parent);
// A symbol of the icon font, as a label sized to its glyph.
QVLabel *symbol(const QString &name, double size, const QVColor &colour, QWidget *parent);

} // namespace dashboard

// A one-line label that cuts its text at the end with "…" when it is narrower than the text.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    ElidedLabel(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent = nullptr);
    QString text() const { return text_; }
    void setText(const QString &text);
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
    QVColor colour_;
};

// A button drawn as its label only (no chrome): a row of children laid out by the caller. It answers
// clicks anywhere on itself; a pointing-hand cursor says it is a button.
class PlainButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PlainButton(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override {}
};

// The capsule behind small controls: filled with the control fill, bordered inside in the control
// stroke at `lineWidth`. Its children are laid out by the caller.
class CapsuleControlBackground : public QWidget {
    Q_OBJECT
public:
    explicit CapsuleControlBackground(double lineWidth, QWidget *parent = nullptr);
    static void paint(QPainter &painter, const QRectF &capsule, double lineWidth, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double lineWidth_;
};
