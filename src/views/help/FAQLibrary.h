#pragma once

#include "views/help/FAQArtwork.h"
#include "views/help/HelpTopic.h"

#include <QList>
#include <QString>

// One question of the help centre with its answer and the illustration drawn beside it.
struct FAQEntry {
    QString id; // short unique key; never shown, never searched
    HelpTopic topic;
    QString question;
    QString answer;
    FAQArtwork::Kind artwork;

    friend bool operator==(const FAQEntry &, const FAQEntry &) = default;
};

// The fixed questions of the help centre, in the order every view shows them.
namespace FAQLibrary {

// The entries for this build's publisher host, built once on first use.
const QList<FAQEntry> &entries();
// The entries with `siteHost` spliced into the answers that name the publisher's site.
QList<FAQEntry> build(const QString &siteHost);

} // namespace FAQLibrary
