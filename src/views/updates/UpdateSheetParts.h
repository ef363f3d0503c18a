#pragma once

#include "design/CapsuleButton.h"
#include "design/QVColor.h"
#include "design/QVFonts.h"
#include "design/SymbolView.h"

#include <QScrollArea>
#include <QWidget>

class QPainter;
class QVLabel;

// Pieces the offer and notice sheets share: the sheet backgrounds, the divider, the style of the
// plain capsule button, plain-text labels and a scroll area that is as tall as its content up to
// a bound.
namespace updatesheet {

// The sheet background: a gradient from panelTop to panelBottom (top-leading to bottom-trailing),
// with the offer's glass layer (glassFillTop to clear, top to bottom) when `glass`, and a 0.8
// hairline border inside the edge.
void paintBackground(QPainter &painter, const QRectF &rect, bool glass, QVColorScheme scheme);

// A label for outside or fixed text: always plain text, wrapping when asked.
QVLabel *plainLabel(const QString &text, double size, QVFonts::Weight weight, const QVColor &colour,
                    bool wraps, QWidget *parent);

// The style of the sheets' plain capsule button ("Plus tard", "Fermer"): text at 11.5 semibold
// rounded in textSecondary, 15 × 9 of margin, over a controlFill capsule (controlFillHover under
// the pointer) with a 0.8 controlStroke border, as large as its label.
CapsuleButton::Style capsuleStyle();

// A vertical scroll area as tall as its content (laid out at `contentWidth`) up to `maximumHeight`;
// beyond it the content scrolls. Its background and frame are not drawn.
class FittingScrollArea : public QScrollArea {
    Q_OBJECT
public:
    FittingScrollArea(QWidget *content, int contentWidth, int maximumHeight, QWidget *parent = nullptr);
    // The height of the content laid out at the given width.
    int contentHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The content gets the viewport's width and its own height for that width: wrapped labels
    // would otherwise ask for the height of their narrowest form.
    void layOutContent();

    int m_contentWidth;
    int m_maximumHeight;
};

} // namespace updatesheet

// Content of the update sheet. The exit command is what Escape and the window manager's close
// button do (the offer's "later", the notice's "close"); the primary action is what Return does
// (the offer's download; a notice has none) while no button holds the focus; with one focused,
// Return presses that button. Keys reach these through the content or, when the focus is elsewhere
// in the sheet, through the sheet: either way one handler acts, once per press, never again for a
// held key's repeats.
class UpdateSheetContent : public QWidget {
    Q_OBJECT
public:
    explicit UpdateSheetContent(QWidget *parent = nullptr);
    virtual void exitCommand() = 0;
    // Runs the primary action when there is one and it is enabled; says whether it ran.
    virtual bool primaryAction() { return false; }
    // Escape and Return as above; says whether the key was one of them (and so was taken).
    bool handleKey(QKeyEvent *event);

signals:
    // The content grew or shrank after it was shown (a line it reveals): its sheet fits it again.
    void fittingSizeChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
