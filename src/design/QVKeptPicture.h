#pragma once

#include "design/QVPaint.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// One drawing kept as a transparent picture while what it depends on (`Key`, compared with ==) stays
// the same: a widget whose frames cross a still part of itself copies the picture instead of drawing
// that part again.
template <typename Key> class QVKeptPicture {
public:
    // The picture for `key`, drawn by `draw` (in points, over `size` at `dpr`) when the key changed.
    const QPixmap &get(const Key &key, const QSizeF &size, qreal dpr,
                       const std::function<void(QPainter &)> &draw)
    {
        if (m_key != key) {
            m_picture = QVPaint::picture(size, dpr, draw);
            m_key = key;
        }
        return m_picture;
    }
    // Lays the picture for `key` at the origin of `painter`; a painter on a vector device gets `draw`
    // itself instead (see `QVPaint::paintsPixels`), and the kept picture stays as it was.
    void paint(QPainter &painter, const Key &key, const QSizeF &size, qreal dpr,
               const std::function<void(QPainter &)> &draw)
    {
        if (!QVPaint::paintsPixels(painter)) {
            painter.save();
            draw(painter);
            painter.restore();
            return;
        }
        painter.drawPixmap(0, 0, get(key, size, dpr, draw));
    }
    // Whether the kept picture was drawn for `key`.
    bool isFor(const Key &key) const { return m_key == key; }
    // The next `get` draws anew, whatever its key.
    void forget() { m_key.reset(); }
    // Forgets, and lets the picture's memory go.
    void drop()
    {
        m_key.reset();
        m_picture = QPixmap();
    }

private:
    std::optional<Key> m_key;
    QPixmap m_picture;
};

// Pictures that many widgets draw alike (the shadows of a grid of cards), kept once for every holder
// whose key is equal: a holder keeps the returned picture, and a picture no holder keeps any longer
// is dropped at the next `get`. At scale 2 one card's shadow is over a megabyte.
template <typename Key> class QVSharedPictures {
public:
    // The picture for `key`, drawn by `draw` (in points, over `size` at `dpr`) unless a holder keeps one.
    QPixmap get(const Key &key, const QSizeF &size, qreal dpr, const std::function<void(QPainter &)> &draw)
    {
        dropUnheld();
        for (const auto &[kept, picture] : m_pictures) {
            if (kept == key)
                return picture;
        }
        m_pictures.emplace_back(key, QVPaint::picture(size, dpr, draw));
        return m_pictures.back().second;
    }
    // How many pictures are kept now (for tests).
    int count() const { return int(m_pictures.size()); }
    // Drops every picture that only this collection still holds.
    void dropUnheld()
    {
        std::erase_if(m_pictures,
                      [](const std::pair<Key, QPixmap> &entry) { return entry.second.isDetached(); });
    }

private:
    std::vector<std::pair<Key, QPixmap>> m_pictures;
};
