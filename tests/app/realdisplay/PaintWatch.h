#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

// Counts the paints of every widget of the application from its construction, and the window
// update requests that lead to them: the screen cannot be settled while they still come. It also keeps
// which widgets painted between the last two frames of the shared clock's ticker, to name what still
// moves when a wait for stillness runs out, and how often each widget painted.
class PaintWatch : public QObject {
public:
    PaintWatch();
    ~PaintWatch() override;

    quint64 count = 0;
    // The paints `widget` received since this watch began.
    quint64 paintsOf(const QObject *widget) const { return m_paints.value(widget); }
    // The widgets that painted between the last two frames of the clock's ticker.
    QStringList paintedLastFrame() const { return m_lastFrame; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<const QObject *, quint64> m_paints;
    QStringList m_sinceFrame;
    QStringList m_lastFrame;
};
