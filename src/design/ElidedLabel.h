#pragma once

#include "design/QVColor.h"

#include <QFont>
#include <QWidget>

// One line of plain text that is shortened with "…" when it is narrower than the text: at the end
// by default, in the middle for addresses and names whose both ends tell them apart.
class ElidedLabel : public QWidget
{
    Q_OBJECT
public:
    ElidedLabel(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent = nullptr,
                Qt::TextElideMode mode = Qt::ElideRight);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // What is drawn at the current width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QVColor m_colour;
    Qt::TextElideMode m_mode;
};
