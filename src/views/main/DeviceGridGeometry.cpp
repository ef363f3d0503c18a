#include "views/main/DeviceGridGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

double usableWidth(double width)
{
    return std::max(0.0, width - DeviceGridGeometry::trailingPadding);
}

} // namespace

int DeviceGridGeometry::columnCount(double width)
{
    const double usable = usableWidth(width);
    return std::max(1, int(std::floor((usable + spacing) / (minimumColumnWidth + spacing))));
}

double DeviceGridGeometry::columnWidth(double width)
{
    const int columns = columnCount(width);
    const double shared = (usableWidth(width) - spacing * (columns - 1)) / columns;
    return std::clamp(shared, 0.0, maximumColumnWidth);
}

QRectF DeviceGridGeometry::frame(int index, double width, double rowHeight)
{
    const int columns = columnCount(width);
    const double cell = columnWidth(width);
    const int row = index / columns;
    const int column = index % columns;
    return QRectF(column * (cell + spacing), row * (rowHeight + spacing), cell, rowHeight);
}

double DeviceGridGeometry::contentHeight(int count, double width, double rowHeight)
{
    if (count <= 0)
        return bottomPadding;
    const int rows = (count + columnCount(width) - 1) / columnCount(width);
    return rows * rowHeight + (rows - 1) * spacing + bottomPadding;
}

std::pair<int, int> DeviceGridGeometry::visibleRange(int count, double width, double rowHeight, double top,
                                                     double bottom)
{
    if (count <= 0 || bottom < top)
        return {0, 0};
    const int columns = columnCount(width);
    const double pitch = rowHeight + spacing;
    const int firstRow = std::max(0, int(std::floor(top / pitch)));
    const int lastRow = std::max(firstRow, int(std::floor(bottom / pitch)));
    return {std::min(count, firstRow * columns), std::min(count, (lastRow + 1) * columns)};
}
