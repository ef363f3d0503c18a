#pragma once

class QCoreApplication;

// Qt's own texts (a text field's context menu: "Annuler", "Couper", "Coller"…) in French, like the rest
// of the interface whatever the user's language, from Debian's Qt translations (qt6-translations-l10n).
// Says whether they were found; without them Qt speaks English.
bool loadQtFrenchTexts(QCoreApplication &application);
