#pragma once

#include "updates/UpdateInfo.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace ombrevalte::updates {

// How much of the file's name and latest version the offer shows (cut with an ellipsis beyond).
inline constexpr qsizetype maximumShownNameLength = 80;
inline constexpr qsizetype maximumShownVersionLength = 40;

// An available update, as the offer view shows it.
struct UpdateOffer {
    // Application identifier, "-", latest version text.
    QString id;
    QString displayName;
    QString currentVersionText;
    QString latestVersionText;
    QStringList changelog;
    // Already checked against the browser's address rule (https only). The
    // application never fetches or runs it; it is only handed to the browser.
    std::optional<QUrl> downloadURL;
    bool isMandatory = false;

    // An offer when the installed version ranks below the latest one; nothing
    // when it does not or when the latest version cannot be read. An
    // unreadable installed version counts as 0.0.0.
    static std::optional<UpdateOffer> make(const UpdateInfo &info, const QString &currentVersionText,
                                           const QString &fallbackName, const QString &siteURLString);

    // Where the download button leads: the download text (absolute, or
    // relative to the software page), else the software page. A text that
    // does not parse gives nothing; a result that the browser may not be
    // given (anything but https, or too long) gives the software page
    // instead, when the browser may be given that, or nothing.
    static std::optional<QUrl> resolveDownloadURL(const std::optional<QString> &downloadURLString,
                                                  const QString &siteURLString);

    // "Mise à jour requise : " or "Mise à jour disponible : ", the name, " v", the version; a
    // version that begins with its own "v" gets no second one. Name and version come from the
    // network: each shows on one line, with its controls visible, isolated from the text around.
    QString title() const;

    friend bool operator==(const UpdateOffer &, const UpdateOffer &) = default;
};

// A short message shown after a manual check that produced no offer.
struct UpdateNotice {
    enum class Tone { success, warning };

    QString title;
    QString message;
    std::optional<QString> detail;
    Tone tone = Tone::success;

    QString id() const { return title + message; }

    friend bool operator==(const UpdateNotice &, const UpdateNotice &) = default;
};

} // namespace ombrevalte::updates

Q_DECLARE_METATYPE(ombrevalte::updates::UpdateOffer)
Q_DECLARE_METATYPE(ombrevalte::updates::UpdateNotice)
