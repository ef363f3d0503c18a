#include "views/help/scenes/FAQScenes.h"

#include <QPainter>

void FAQScenes::paint(QPainter &painter, const QRectF &card, FAQArtwork::Kind kind, QVColorScheme scheme)
{
    // Scenes are added kind by kind; until then a card shows its wash alone.
    Q_UNUSED(painter);
    Q_UNUSED(card);
    Q_UNUSED(kind);
    Q_UNUSED(scheme);
}
