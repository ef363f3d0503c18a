#pragma once

#include "design/QVColor.h"

#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QPainter;

// The small drawn illustration beside a help answer: a rounded card washed
// with the colour of its kind, holding that kind's scene. It has no state,
// takes no input, never animates and fills whatever size its layout gives it.
class FAQArtwork : public QWidget {
    Q_OBJECT
public:
    // Declaration order is the order of allCases(); the raw value is the name.
    enum class Kind {
        scan,
        wifi,
        mac,
        rename,
        appearance,
        annual,
        privacy,
        estimate,
        identify,
        networks,
        creator,
        mark,
        update
    };

    static const std::array<Kind, 13> &allCases();
    static QString rawValue(Kind kind);
    // Exactly the thirteen names, letter case included; anything else gives no kind.
    static std::optional<Kind> fromRawValue(const QString &raw);

    // The blue of hardware identity: the MAC card's tint, also used for the
    // laptop tile and the phone node of other scenes.
    static constexpr QVColor identityBlue = QVColor::adaptive(0x2C6FBF, 0x7EB6FF, 1, 1);
    static QVColor tint(Kind kind);

    // Corners follow the height only, so cards of one height match whatever their widths.
    static double cornerRadius(const QSizeF &size) { return 0.17 * size.height(); }
    static QPainterPath cardShape(const QRectF &card);

    // Draws the whole card (wash, scene, inner border) clipped to its rounded shape.
    static void paint(QPainter &painter, const QRectF &card, Kind kind, QVColorScheme scheme);

    explicit FAQArtwork(Kind kind, QWidget *parent = nullptr);
    Kind kind() const { return m_kind; }

    QSize sizeHint() const override { return QSize(122, 84); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Kind m_kind;
};

// Hashes like its raw value, so a kind and its name land in the same bucket.
size_t qHash(FAQArtwork::Kind kind, size_t seed = 0) noexcept;
