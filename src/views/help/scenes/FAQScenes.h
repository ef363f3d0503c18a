#pragma once

#include "views/help/FAQArtwork.h"

// The scene of each illustration kind, drawn inside the card's rectangle.
// The card clips and borders it; a scene only draws its own content.
namespace FAQScenes {

void paint(QPainter &painter, const QRectF &card, FAQArtwork::Kind kind, QVColorScheme scheme);

} // namespace FAQScenes
