#include "views/help/scenes/FAQScenes.h"

#include "views/help/scenes/AnnualScene.h"
#include "views/help/scenes/AppearanceScene.h"
#include "views/help/scenes/CreatorScene.h"
#include "views/help/scenes/EstimateScene.h"
#include "views/help/scenes/IdentifyScene.h"
#include "views/help/scenes/MacScene.h"
#include "views/help/scenes/MarkScene.h"
#include "views/help/scenes/NetworksScene.h"
#include "views/help/scenes/PrivacyScene.h"
#include "views/help/scenes/RenameScene.h"
#include "views/help/scenes/ScanScene.h"
#include "views/help/scenes/UpdateScene.h"
#include "views/help/scenes/WifiScene.h"

#include <QPainter>

void FAQScenes::paint(QPainter &painter, const QRectF &card, FAQArtwork::Kind kind, QVColorScheme scheme)
{
    using Kind = FAQArtwork::Kind;
    switch (kind) {
    case Kind::scan:
        ScanScene::paint(painter, card, scheme);
        return;
    case Kind::wifi:
        WifiScene::paint(painter, card, scheme);
        return;
    case Kind::mac:
        MacScene::paint(painter, card, scheme);
        return;
    case Kind::rename:
        RenameScene::paint(painter, card, scheme);
        return;
    case Kind::appearance:
        AppearanceScene::paint(painter, card, scheme);
        return;
    case Kind::annual:
        AnnualScene::paint(painter, card, scheme);
        return;
    case Kind::privacy:
        PrivacyScene::paint(painter, card, scheme);
        return;
    case Kind::estimate:
        EstimateScene::paint(painter, card, scheme);
        return;
    case Kind::identify:
        IdentifyScene::paint(painter, card, scheme);
        return;
    case Kind::networks:
        NetworksScene::paint(painter, card, scheme);
        return;
    case Kind::creator:
        CreatorScene::paint(painter, card, scheme);
        return;
    case Kind::mark:
        MarkScene::paint(painter, card, scheme);
        return;
    case Kind::update:
        UpdateScene::paint(painter, card, scheme);
        return;
    }
}
