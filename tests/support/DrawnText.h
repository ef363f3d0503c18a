#pragma once

// The texts a widget draws, read from its painting rather than from its own account of it: the
// widget paints onto a device whose engine keeps every run of text handed to it, in order.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QStringList>
#include <QTextItem>
#include <QWidget>

namespace drawntext {

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override { runs << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList runs;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QStringList &runs() const { return m_engine.runs; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0;
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        }
        return 0;
    }

private:
    QSize m_size;
    mutable RecordingEngine m_engine;
};

// The runs of text `widget` draws itself (without its children), in the order it draws them.
inline QStringList runsOf(QWidget *widget)
{
    RecordingDevice device(widget->size().expandedTo(QSize(1, 1)));
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.runs();
}

// Runs come in the order they are drawn, which is their visual order: a right-to-left run comes
// after what stands to its left. Whether `drawn` holds only characters of `text` (each as many times
// at most), whatever their order, and the marks of a cut ("…").
inline bool isPieceOf(const QString &drawn, const QString &text)
{
    QString left = text;
    for (const QChar c : drawn) {
        if (c == QChar(0x2026))
            continue;
        const qsizetype at = left.indexOf(c);
        if (at < 0)
            return false;
        left.remove(at, 1);
    }
    return true;
}

// The runs of `widget` alone, joined.
inline QString drawnBy(QWidget *widget)
{
    RecordingDevice device(widget->size().expandedTo(QSize(1, 1)));
    widget->render(&device, QPoint(), QRegion(), {});
    return device.runs().join(QString());
}

} // namespace drawntext
