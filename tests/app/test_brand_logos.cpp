// The brand logos the program carries: every catalogue brand that has a logo gets one, rendered at
// build time from the SVG kept in the repository, so a build with no network and nothing fetched has
// them all.
#include "model/BrandCatalog.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(BrandLogos, EveryCatalogueLogoIsCompiledInFromTheKeptSvgs)
{
    QStringList missing;
    int withLogo = 0;
    for (const Brand &brand : BrandCatalog::all()) {
        if (!brand.slug)
            continue;
        ++withLogo;
        const QString svg =
            QStringLiteral(OMBREVALTE_BRAND_LOGO_DIR "/") + *brand.slug + QStringLiteral(".svg");
        const QImage logo(QStringLiteral(":/Brands/") + *brand.slug + QStringLiteral(".png"));
        if (!QFile::exists(svg) || logo.isNull() || logo.width() < 64)
            missing << *brand.slug;
    }
    EXPECT_GT(withLogo, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

TEST(BrandLogos, TheKeptSetNamesItsVersionAndLicence)
{
    QFile version(QStringLiteral(OMBREVALTE_BRAND_LOGO_DIR "/../VERSION"));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(version.readAll())
                    .trimmed()
                    .contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))));
    QFile licence(QStringLiteral(OMBREVALTE_BRAND_LOGO_DIR "/../LICENSE.md"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    EXPECT_TRUE(licence.readAll().contains("CC0 1.0 Universal"));
}

} // namespace
