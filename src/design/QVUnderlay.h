#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QSize>

#include <optional>

class QWidget;

// What a window shows beneath one of its widgets, kept as one picture, so that a widget changing often
// over a still background (the radar's turning sweep) can be opaque: its frames then repaint that widget
// alone and none of the translucent widgets beneath it.
//
// The picture is drawn outside any paint pass (on the next turn of the event loop) by rendering the
// window over the owner's rectangle while the owner paints nothing. Until it is ready, and again from the
// moment it may be out of date, the owner is translucent and repaints as any other widget does: when
// the owner, an ancestor or the window moves or changes size, on a change of pixel density or
// appearance, and whenever a widget beneath others says its look changed (`changed`), as the drifting
// backdrop does at each step. Whatever is stacked above the owner must not overlap it while it is opaque.
// Main thread only.
class QVUnderlay : public QObject
{
    Q_OBJECT
public:
    explicit QVUnderlay(QWidget *owner);
    ~QVUnderlay() override;

    // True while the picture matches what lies beneath and the owner is opaque: the owner's paint then
    // starts by copying `picture()` over its whole rectangle.
    bool isReady() const;
    const QPixmap &picture() const { return m_picture; }
    // True while the owner is being painted into its own picture: it must draw nothing then.
    bool isRendering() const { return m_rendering; }

    // The picture may be out of date: the owner becomes translucent, repaints, and a new picture is
    // drawn on the next turn of the event loop.
    void invalidate();

    // A widget whose look changes beneath other widgets calls this: every kept picture is drawn again.
    static void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Key {
        QSize windowSize;
        QPoint place; // the owner's top-left in its window
        QSize size;
        qreal dpr = 0;
        int scheme = 0;
        bool operator==(const Key &) const = default;
    };
    Key currentKey() const;
    void watchAncestors();
    void rebuild();
    void setOpaque(bool opaque);

    QWidget *m_owner;
    QList<QObject *> m_watched;
    std::optional<Key> m_key;
    QPixmap m_picture;
    bool m_scheduled = false;
    bool m_rendering = false;
};
