#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The faces every window draws text and symbols with, loaded from the
// Debian font packages at start so rendering is the same on every machine:
// Inter (fonts-inter) for text, Quicksand (fonts-quicksand) where a rounded
// design is asked for, DejaVu Sans Mono (fonts-dejavu-core) where a monospaced
// design is asked for (addresses, ports), Material Design Icons
// (fonts-materialdesignicons-webfont) for symbols, and Inter Tabular, a face the build derives from
// Inter whose default figures are its tabular ones, where digits must keep equal widths. Sizes are in
// points of the layout, 1 pt = 1 logical pixel.
namespace QVFonts {

enum class Design { standard, rounded, monospaced };

// Weights as the layout names them (heavy = 800).
enum class Weight { regular, medium, semibold, bold, heavy };

struct LoadReport {
    QStringList loaded;  // files added to the application font database
    QStringList missing; // files that could not be read
};

// Adds the font files once per process; later calls return the first report.
// Call after the QGuiApplication exists.
const LoadReport &load();

// The text font of `size` points, `weight` and `design`. Falls back to the
// platform's sans font when the packaged faces are absent.
QFont font(double size, Weight weight, Design design = Design::standard);

// `font` with digits of equal width, for numbers that change in place (counts, versions): the same
// size and weight in Inter Tabular. Quicksand has no tabular figures, so a rounded number is set in
// it too. Without the derived face (a build without fontTools), `font` unchanged.
QFont monospacedDigits(const QFont &font);

// The symbol font (Material Design Icons) at `size` points.
QFont symbolFont(double size);

QString textFamily();
QString roundedFamily();
QString monospacedFamily();
QString symbolFamily();
QString tabularFamily();
// Whether the derived face is in the font database.
bool hasTabularFace();

} // namespace QVFonts
