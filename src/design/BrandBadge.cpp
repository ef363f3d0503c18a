#include "design/BrandBadge.h"

#include "design/QVAccessible.h"

#include "design/QVAppearance.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTextBoundaryFinder>

BrandLogoStore::BrandLogoStore(QStringList roots) : m_roots(std::move(roots)) {}

BrandLogoStore &BrandLogoStore::shared()
{
    static BrandLogoStore store;
    return store;
}

std::optional<QImage> BrandLogoStore::image(const Brand &brand)
{
    if (!brand.slug || brand.slug->isEmpty())
        return std::nullopt;
    const QString slug = *brand.slug;
    if (auto it = m_cache.constFind(slug); it != m_cache.constEnd())
        return *it;
    if (m_missing.contains(slug))
        return std::nullopt;
    // The slug comes from the built-in catalogue; still, never let it leave the folder.
    if (slug.contains(u'/') || slug.contains(u'\\') || slug.startsWith(u'.')) {
        m_missing.insert(slug);
        return std::nullopt;
    }
    QString path;
    for (const QString &root : m_roots) {
        const QString candidate =
            root + (root.endsWith(u'/') ? QString() : QStringLiteral("/")) + slug + QStringLiteral(".png");
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    QImage loaded;
    if (!path.isEmpty()) {
        QImageReader reader(path, "png");
        loaded = reader.read();
    }
    if (!loaded.isNull())
        loaded = loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (loaded.isNull() || inkAspect(loaded) > wordmarkAspect) {
        m_missing.insert(slug);
        return std::nullopt;
    }
    m_cache.insert(slug, loaded);
    return loaded;
}

double BrandLogoStore::inkAspect(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int left = argb.width(), right = -1, top = argb.height(), bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) <= 8)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left || bottom < top)
        return 0;
    return double(right - left + 1) / double(bottom - top + 1);
}

BrandBadge::BrandBadge(std::optional<Brand> brand, DeviceCategory category, double size, QWidget *parent,
                       BrandLogoStore *store)
    : QWidget(parent), m_brand(std::move(brand)), m_category(category), m_size(size),
      m_store(store ? store : &BrandLogoStore::shared())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    setToolTip(toolTipFor(m_brand));
    QVAccessible::describe(this, QAccessible::Graphic, accessibleNameFor(m_brand));
}

QSize BrandBadge::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

std::optional<QImage> BrandBadge::logo() const
{
    return m_brand ? m_store->image(*m_brand) : std::nullopt;
}

BrandBadge::Form BrandBadge::form() const
{
    if (!m_brand)
        return Form::category;
    return logo() ? Form::logo : Form::monogram;
}

QString BrandBadge::toolTipFor(const std::optional<Brand> &brand)
{
    return brand ? QStringLiteral("Marque : ") + brand->name : QStringLiteral("Marque non identifiée");
}

QString BrandBadge::accessibleNameFor(const std::optional<Brand> &brand)
{
    return brand ? QStringLiteral("Marque ") + brand->name : QStringLiteral("Marque non identifiée");
}

QString BrandBadge::monogram(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

void BrandBadge::paint(QPainter &painter, const QRectF &rect, const std::optional<Brand> &brand,
                       DeviceCategory category, const std::optional<QImage> &logo, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double size = std::min(rect.width(), rect.height());
    const QRectF tile(rect.center() - QPointF(size / 2, size / 2), QSizeF(size, size));
    const double corner = 0.28 * size;
    painter.fillPath(QVPaint::roundedRect(tile, corner), QVTheme::surface(0.05, 1).resolve(scheme));

    QColor border;
    if (brand && logo) {
        const QSizeF box(0.66 * size, 0.66 * size);
        const QSizeF fitted = QSizeF(logo->size()).scaled(box, Qt::KeepAspectRatio);
        const QRectF target(tile.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        // Template drawing: the logo's shape in the primary ink.
        QImage tinted(logo->size(), QImage::Format_ARGB32_Premultiplied);
        tinted.fill(Qt::transparent);
        {
            QPainter tp(&tinted);
            tp.drawImage(0, 0, *logo);
            tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tp.fillRect(tinted.rect(), QVTheme::textPrimary.withOpacity(0.88).resolve(scheme));
        }
        painter.drawImage(target, tinted);
        border = QVColor(brand->tint).withOpacity(0.32).resolve(scheme);
    } else if (brand) {
        painter.setFont(QVFonts::font(0.42 * size, QVFonts::Weight::heavy, QVFonts::Design::rounded));
        painter.setPen(QVColor(brand->tint).resolve(scheme));
        painter.drawText(tile, Qt::AlignCenter, monogram(brand->name));
        border = QVColor(brand->tint).withOpacity(0.3).resolve(scheme);
    } else {
        QVSymbols::draw(painter, tile, category.symbolName(), 0.4 * size,
                        QVColor(category.tint()).withOpacity(0.85).resolve(scheme));
        border = QVTheme::controlStroke.resolve(scheme);
    }
    QVPaint::strokeInside(painter, tile, corner, 0.8, border);
    painter.restore();
}

void BrandBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_brand, m_category, logo(), QVAppearance::schemeOf(this));
}
