#pragma once

#include <QList>
#include <QRectF>

// Where the device grid puts its cards: adaptive columns 270 to 380 wide, 12 apart, rows 12 apart,
// cards at the leading edge of their cells. Pure geometry: the grid, its hit tests and the tests
// read the same numbers.
struct DeviceGridGeometry {
    static constexpr double minimumColumnWidth = 270;
    static constexpr double maximumColumnWidth = 380;
    static constexpr double spacing = 12;
    static constexpr double trailingPadding = 4;
    static constexpr double bottomPadding = 10;

    // Columns that fit in `width` (the area's width, trailing padding included); at least one.
    static int columnCount(double width);
    static double columnWidth(double width);
    // The frame of card `index` when every row is `rowHeight` high.
    static QRectF frame(int index, double width, double rowHeight);
    // The height the scrolling content needs for `count` cards.
    static double contentHeight(int count, double width, double rowHeight);
    // Indexes [first, last) of the cards whose rows meet the band from `top` to `bottom`.
    static std::pair<int, int> visibleRange(int count, double width, double rowHeight, double top,
                                            double bottom);
};
