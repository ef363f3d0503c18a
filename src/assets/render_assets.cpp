// Build-time tool: renders the application icon from the drawn mark at the usual icon-theme sizes,
// and the brand logos of the catalogue from the packaged SVG set, then writes the resource list
// that compiles them into the executable.
//
//   ombrevalte_render_assets <output dir> [<svg icon dir>]
//
// Writes <output>/icons/hicolor/<N>x<N>/apps/ombrevalte.png, <output>/Brands/<slug>.png for every
// catalogue slug whose SVG exists, and <output>/assets.qrc. A missing or unreadable SVG only means
// that brand shows its monogram.

#include "design/AppMark.h"
#include "model/BrandCatalog.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QSvgRenderer>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
constexpr int logoSize = 128;

QImage renderIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tile nearly fills the icon, like its neighbours in a launcher; the mark's own wide shadow
    // is meant for a window backdrop, so it is clipped to the tile here.
    const double margin = std::round(0.04 * size);
    const QRectF tile(margin, margin, size - 2 * margin, size - 2 * margin);
    AppMark::Geometry geometry;
    geometry.size = tile.width();
    QPainterPath outline;
    outline.addRoundedRect(tile, geometry.cornerRadius(), geometry.cornerRadius());
    painter.setClipPath(outline);
    AppMark::paint(painter, tile, geometry);
    return image;
}

std::optional<QImage> renderLogo(const QString &svgPath)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return std::nullopt;
    QSizeF box = renderer.viewBoxF().size();
    if (box.isEmpty())
        box = QSizeF(24, 24);
    const QSize size = box.scaled(logoSize, logoSize, Qt::KeepAspectRatio).toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

bool save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "Utilisation : %s <dossier de sortie> [<dossier des icônes svg>]\n", argv[0]);
        return 2;
    }
    const QDir out(args.at(1));
    const QString svgDir = args.size() > 2 ? args.at(2) : QString();
    QStringList files;

    for (int size : iconSizes) {
        const QString rel = QStringLiteral("icons/hicolor/%1x%1/apps/ombrevalte.png").arg(size);
        if (!save(renderIcon(size), out.filePath(rel))) {
            std::fprintf(stderr, "Écriture impossible : %s\n", qPrintable(out.filePath(rel)));
            return 1;
        }
        files << rel;
    }

    // Old logos go first, so a logo removed from the SVG set is not kept from an earlier run.
    QDir(out.filePath(QStringLiteral("Brands"))).removeRecursively();
    QSet<QString> seen;
    int logos = 0;
    for (const Brand &brand : BrandCatalog::all()) {
        if (!brand.slug || seen.contains(*brand.slug) || svgDir.isEmpty())
            continue;
        seen.insert(*brand.slug);
        const auto image = renderLogo(QDir(svgDir).filePath(*brand.slug + QStringLiteral(".svg")));
        if (!image)
            continue;
        const QString rel = QStringLiteral("Brands/%1.png").arg(*brand.slug);
        if (!save(*image, out.filePath(rel))) {
            std::fprintf(stderr, "Écriture impossible : %s\n", qPrintable(out.filePath(rel)));
            return 1;
        }
        files << rel;
        ++logos;
    }

    QFile qrc(out.filePath(QStringLiteral("assets.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "Écriture impossible : %s\n", qPrintable(qrc.fileName()));
        return 1;
    }
    QTextStream stream(&qrc);
    stream << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const QString &file : files)
        stream << "    <file>" << file << "</file>\n";
    stream << "  </qresource>\n</RCC>\n";
    std::printf("ombrevalte assets: %lld icon sizes, %d brand logos\n",
                static_cast<long long>(std::size(iconSizes)), logos);
    return 0;
}
