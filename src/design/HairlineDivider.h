#pragma once

#include <QWidget>

// A horizontal line in the theme's hairline colour, one pixel high, as wide as its layout makes it:
// between sections of a column, a popover or a sheet.
class HairlineDivider : public QWidget {
    Q_OBJECT
public:
    explicit HairlineDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
