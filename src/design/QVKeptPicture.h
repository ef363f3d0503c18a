#pragma once

#include "design/QVPaint.h"

#include <QPixmap>

#include <functional>
#include <optional>

// One drawing kept as a transparent picture while what it depends on (`Key`, compared with ==) stays
// the same: a widget whose frames cross a still part of itself copies the picture instead of drawing
// that part again.
template <typename Key>
class QVKeptPicture
{
public:
    // The picture for `key`, drawn by `draw` (in points, over `size` at `dpr`) when the key changed.
    const QPixmap &get(const Key &key, const QSizeF &size, qreal dpr, const std::function<void(QPainter &)> &draw)
    {
        if (m_key != key) {
            m_picture = QVPaint::picture(size, dpr, draw);
            m_key = key;
        }
        return m_picture;
    }
    // Whether the kept picture was drawn for `key`.
    bool isFor(const Key &key) const { return m_key == key; }
    // The next `get` draws anew, whatever its key.
    void forget() { m_key.reset(); }

private:
    std::optional<Key> m_key;
    QPixmap m_picture;
};
