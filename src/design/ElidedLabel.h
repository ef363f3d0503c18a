#pragma once

#include "design/QVColor.h"
#include "model/SafeText.h"

#include <QFont>
#include <QWidget>

#include <optional>

// One line of plain text that is shortened with "…" when it is narrower than the text: at the end
// by default, in the middle for addresses and names whose both ends tell them apart. Given a
// capsule, it is a badge: the text centred on a filled capsule with room on each side.
class ElidedLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    struct Capsule {
        QVColor fill;
        double paddingH = 6;
        double paddingV = 2;
    };

    ElidedLabel(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent = nullptr,
                Qt::TextElideMode mode = Qt::ElideRight);

    QString text() const { return m_text; }
    // The application's own text.
    void setText(const QString &text);
    // A name from outside or typed by the user: drawn on one line with its controls visible, cut and
    // isolated from what surrounds it (`QVPlainText::fittedName`), and given to screen readers as drawn.
    void setText(const text::Outside &name);
    void setCapsule(const Capsule &capsule);
    // What is drawn at the current width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF padding() const;
    // The text as it shows before any cut.
    QString lineText() const;
    QString m_text;
    QVColor m_colour;
    Qt::TextElideMode m_mode;
    std::optional<Capsule> m_capsule;
    bool m_outsideName = false;
};
