#pragma once

#include <QObject>

// Counts the paints of every widget of the application from its construction, and the window
// update requests that lead to them: the screen cannot be settled while they still come.
class PaintWatch : public QObject {
public:
    PaintWatch();
    ~PaintWatch() override;

    quint64 count = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
