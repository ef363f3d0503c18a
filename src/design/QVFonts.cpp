#include "design/QVFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

const char *const fontFiles[] = {
    "/usr/share/fonts/opentype/inter/Inter-Regular.otf",
    "/usr/share/fonts/opentype/inter/Inter-Medium.otf",
    "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
    "/usr/share/fonts/opentype/inter/Inter-Bold.otf",
    "/usr/share/fonts/opentype/inter/Inter-ExtraBold.otf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    // Derived at build time and compiled in (see fonts/tabular_face.py).
    ":/fonts/InterTabular-Regular.otf",
    ":/fonts/InterTabular-Medium.otf",
    ":/fonts/InterTabular-SemiBold.otf",
    ":/fonts/InterTabular-Bold.otf",
};

QFont::Weight qtWeight(QVFonts::Weight weight)
{
    switch (weight) {
    case QVFonts::Weight::regular:
        return QFont::Normal;
    case QVFonts::Weight::medium:
        return QFont::Medium;
    case QVFonts::Weight::semibold:
        return QFont::DemiBold;
    case QVFonts::Weight::bold:
        return QFont::Bold;
    case QVFonts::Weight::heavy:
        return QFont::ExtraBold;
    }
    return QFont::Normal;
}

// Layout sizes are logical pixels; Qt point sizes assume 72 points per inch
// against a 96 dpi logical screen.
double pointsFor(double pixels)
{
    return pixels * 72.0 / 96.0;
}

} // namespace

static void initFontResources()
{
    // The resource lives in a static library: naming it here keeps it linked.
    Q_INIT_RESOURCE(ombrevalte_fonts);
}

const QVFonts::LoadReport &QVFonts::load()
{
    static const LoadReport report = [] {
        initFontResources();
        LoadReport r;
        for (const char *file : fontFiles) {
            const QString path = QString::fromLatin1(file);
            if (QFontDatabase::addApplicationFont(path) >= 0)
                r.loaded << path;
            else
                r.missing << path;
        }
        return r;
    }();
    return report;
}

QString QVFonts::textFamily()
{
    return QStringLiteral("Inter");
}
QString QVFonts::roundedFamily()
{
    return QStringLiteral("Quicksand");
}
QString QVFonts::monospacedFamily()
{
    return QStringLiteral("DejaVu Sans Mono");
}
QString QVFonts::symbolFamily()
{
    return QStringLiteral("Material Design Icons");
}
QString QVFonts::tabularFamily()
{
    return QStringLiteral("Inter Tabular");
}

bool QVFonts::hasTabularFace()
{
    load();
    static const bool has = QFontDatabase::families().contains(tabularFamily());
    return has;
}

QFont QVFonts::monospacedDigits(const QFont &font)
{
    if (!hasTabularFace())
        return font;
    QFont f(font);
    f.setFamily(tabularFamily());
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont QVFonts::font(double size, Weight weight, Design design)
{
    load();
    QFont f(design == Design::rounded      ? roundedFamily()
            : design == Design::monospaced ? monospacedFamily()
                                           : textFamily());
    f.setStyleHint(design == Design::monospaced ? QFont::Monospace : QFont::SansSerif);
    f.setPointSizeF(pointsFor(size));
    f.setWeight(qtWeight(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont QVFonts::symbolFont(double size)
{
    load();
    QFont f(symbolFamily());
    f.setPointSizeF(pointsFor(size));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
