#pragma once

#include "design/QVColor.h"

#include <QWidget>

class QLineEdit;
class QPainter;
class QAbstractButton;
class QVTextFieldFocuser;
class QVTypedField;

// A capsule search field 28 high: magnifying glass, a plain text field with
// the placeholder "Rechercher un appareil" (a pasted search shows its controls
// and invisible characters as marks; `text` is what was typed) and, while
// there is text, a clear
// button. The first click gives it its focused look (cyan glass and border),
// which it keeps from then on. Escape empties a field holding text; an empty
// field leaves Escape to the window.
class GlassSearchField : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    explicit GlassSearchField(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    bool isFocusedLook() const { return m_focused; }
    QLineEdit *lineEdit() const;

    QSize sizeHint() const override { return QSize(206, 28); }
    static void paintFrame(QPainter &painter, const QRectF &capsule, bool focused, QVColorScheme scheme);

signals:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void becomeFocused();
    void restyle();
    void layoutChildren();

    QVTypedField *m_edit;
    QAbstractButton *m_clear;
    QVTextFieldFocuser *m_focuser;
    bool m_focused = false;
};

// A capsule track with, from the leading edge, a capsule of the tint as wide
// as the available width times the value clamped to 0…1 (NaN leaves it empty).
class GlassProgressBar : public QWidget {
    Q_OBJECT
public:
    GlassProgressBar(double value, const QVColor &tint, double height, QWidget *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    void setTint(const QVColor &tint);

    static double clampedFraction(double value);
    static void paint(QPainter &painter, const QRectF &rect, double value, const QVColor &tint,
                      QVColorScheme scheme);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value;
    QVColor m_tint;
    double m_height;
};
