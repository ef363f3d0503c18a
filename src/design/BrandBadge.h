#pragma once

#include "design/QVColor.h"
#include "model/BrandCatalog.h"
#include "model/DeviceCategory.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

class QPainter;

// Finds and keeps brand logos: one PNG per brand slug, looked up in the
// "Brands" folder of the resources and then at their root. Hits and misses
// are both remembered, so each slug is looked up at most once per process.
// Main thread only.
class BrandLogoStore {
public:
    // `roots` are searched in order for "<slug>.png".
    explicit BrandLogoStore(QStringList roots = {QStringLiteral(":/Brands"), QStringLiteral(":/")});
    static BrandLogoStore &shared();

    // The logo as a template image (only its alpha counts), or none. A wordmark (a logo whose ink is
    // more than `wordmarkAspect` times as wide as tall) is none too: at badge size its letters
    // shrink to a smudge, so the badge shows the brand's monogram instead.
    std::optional<QImage> image(const Brand &brand);

    static constexpr double wordmarkAspect = 1.8;
    // Width over height of the box holding the image's visible ink (alpha above a trace); 0 when empty.
    static double inkAspect(const QImage &image);

private:
    QStringList m_roots;
    QHash<QString, QImage> m_cache;
    QSet<QString> m_missing;
};

// A small square badge naming who made a device: the brand's logo, else the
// brand's initial in its tint, else the category's symbol.
class BrandBadge : public QWidget {
    Q_OBJECT
public:
    enum class Form { logo, monogram, category };

    BrandBadge(std::optional<Brand> brand, DeviceCategory category, double size, QWidget *parent = nullptr,
               BrandLogoStore *store = nullptr);

    Form form() const;
    QSize sizeHint() const override;

    // "Marque : <name>" or "Marque non identifiée".
    static QString toolTipFor(const std::optional<Brand> &brand);
    // "Marque <name>" or "Marque non identifiée".
    static QString accessibleNameFor(const std::optional<Brand> &brand);
    // The first character (as the reader sees it) of the name, upper-cased; "?" when empty.
    static QString monogram(const QString &name);

    static void paint(QPainter &painter, const QRectF &rect, const std::optional<Brand> &brand,
                      DeviceCategory category, const std::optional<QImage> &logo, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QImage> logo() const;

    std::optional<Brand> m_brand;
    DeviceCategory m_category;
    double m_size;
    BrandLogoStore *m_store;
};
