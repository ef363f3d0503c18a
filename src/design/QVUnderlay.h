#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <optional>

class QPainter;
class QWidget;

// What a window shows beneath one of its widgets, kept as one picture. A widget that changes often over
// a still background (the radar's turning sweep) declares itself opaque and starts each paint by copying
// this picture: its frames then repaint that widget alone, and none of the translucent widgets beneath
// it. The picture is drawn again when the widget's place in its window, its size, pixel density or
// appearance changes, and whenever a widget beneath others says that its look changed (`changed`), as the
// drifting backdrop does at each step.
// Main thread only.
class QVUnderlay
{
public:
    explicit QVUnderlay(QWidget *owner) : m_owner(owner) {}

    // Copies what lies beneath the owner into the owner's paint device, over its whole rectangle (the
    // painter's clip keeps it to the area being repainted). Outside a window, nothing lies beneath: the
    // owner's area is cleared.
    void paint(QPainter &painter);
    // The kept picture (drawn first when needed), at the owner's pixel density.
    const QPixmap &picture();
    void invalidate() { m_key.reset(); }

    // A widget whose look changes beneath other widgets calls this: every kept picture is drawn again
    // before it is next used.
    static void changed();
    static quint64 generation();

    // What `widget`'s window shows beneath `widget` (its ancestors and the widgets stacked below it)
    // over the widget's rectangle, at `dpr` device pixels per point; transparent where nothing is drawn.
    static QImage render(QWidget *widget, qreal dpr);

private:
    struct Key {
        const QWidget *window = nullptr;
        QSize windowSize; // the backdrop and the panels follow it
        QPoint place;     // the owner's top-left in its window
        QSize size;
        qreal dpr = 0;
        int scheme = 0;
        quint64 generation = 0;
        bool operator==(const Key &) const = default;
    };
    QWidget *m_owner;
    std::optional<Key> m_key;
    QPixmap m_picture;
};
