#include "views/help/FAQArtwork.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/help/scenes/FAQScenes.h"

#include <QAccessible>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr std::array<FAQArtwork::Kind, 13> kinds = {
    FAQArtwork::Kind::scan,     FAQArtwork::Kind::wifi,       FAQArtwork::Kind::mac,
    FAQArtwork::Kind::rename,   FAQArtwork::Kind::appearance, FAQArtwork::Kind::annual,
    FAQArtwork::Kind::privacy,  FAQArtwork::Kind::estimate,   FAQArtwork::Kind::identify,
    FAQArtwork::Kind::networks, FAQArtwork::Kind::creator,    FAQArtwork::Kind::mark,
    FAQArtwork::Kind::update,
};

} // namespace

const std::array<FAQArtwork::Kind, 13> &FAQArtwork::allCases()
{
    return kinds;
}

QString FAQArtwork::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::scan:
        return QStringLiteral("scan");
    case Kind::wifi:
        return QStringLiteral("wifi");
    case Kind::mac:
        return QStringLiteral("mac");
    case Kind::rename:
        return QStringLiteral("rename");
    case Kind::appearance:
        return QStringLiteral("appearance");
    case Kind::annual:
        return QStringLiteral("annual");
    case Kind::privacy:
        return QStringLiteral("privacy");
    case Kind::estimate:
        return QStringLiteral("estimate");
    case Kind::identify:
        return QStringLiteral("identify");
    case Kind::networks:
        return QStringLiteral("networks");
    case Kind::creator:
        return QStringLiteral("creator");
    case Kind::mark:
        return QStringLiteral("mark");
    case Kind::update:
        return QStringLiteral("update");
    }
    return QString();
}

std::optional<FAQArtwork::Kind> FAQArtwork::fromRawValue(const QString &raw)
{
    for (Kind kind : kinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

QVColor FAQArtwork::tint(Kind kind)
{
    switch (kind) {
    case Kind::scan:
    case Kind::identify:
    case Kind::mark:
    case Kind::update:
        return QVTheme::cyan;
    case Kind::wifi:
    case Kind::annual:
    case Kind::privacy:
        return QVTheme::mint;
    case Kind::mac:
        return identityBlue;
    case Kind::rename:
    case Kind::networks:
    case Kind::creator:
        return QVTheme::violet;
    case Kind::appearance:
    case Kind::estimate:
        return QVTheme::amber;
    }
    return QVTheme::cyan;
}

QPainterPath FAQArtwork::cardShape(const QRectF &card)
{
    return QVPaint::roundedRect(card, cornerRadius(card.size()));
}

void FAQArtwork::paint(QPainter &painter, const QRectF &card, Kind kind, QVColorScheme scheme)
{
    if (card.width() <= 0 || card.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = cardShape(card);
    painter.fillPath(shape, QVPaint::linear(card.topLeft(), card.bottomRight(),
                                            {tint(kind).withOpacity(0.2).resolve(scheme),
                                             QVTheme::controlFill.resolve(scheme)}));
    // Only the scene needs the clip (wash and border keep to the shape by themselves);
    // a path clip makes every fill under it dearer.
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    FAQScenes::paint(painter, card, kind, scheme);
    painter.restore();
    QVPaint::strokeInside(painter, card, cornerRadius(card.size()), 0.8,
                          QVTheme::controlStroke.resolve(scheme));
    painter.restore();
}

FAQArtwork::FAQArtwork(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    // Screen readers skip the card: it repeats what the answer beside it says.
    QVAccessible::setDecorative(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void FAQArtwork::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_kind, QVAppearance::schemeOf(this));
}

size_t qHash(FAQArtwork::Kind kind, size_t seed) noexcept
{
    return qHash(FAQArtwork::rawValue(kind), seed);
}
