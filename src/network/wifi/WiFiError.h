#pragma once

#include <QString>

// A failure reported by the Wi-Fi service. Errors of the NetworkManager domain
// carry one of the codes below and are shown in French by their code alone:
// their description is NetworkManager's own English text, for the log only.
// An error of any other domain is shown through its own description.
struct WiFiError {
    enum Code {
        other = 0,
        refused = 1,      // wrong password or network refused
        notFound = 2,     // the network or access point is gone
        notPermitted = 3, // the system does not allow the operation
        timedOut = 4,
        invalidPassword = 5, // too short, too long or not allowed for this security
        secretsMissing = 6,  // a password was needed and none was given
        unavailable = 7,     // NetworkManager is not running or not answering
        overloaded = 8,      // too many calls waiting for NetworkManager
        noInterface = 9,     // no Wi-Fi device
    };

    QString domain;
    int code = other;
    QString description;

    friend bool operator==(const WiFiError &, const WiFiError &) = default;
};

inline const QString kNetworkManagerErrorDomain = QStringLiteral("NetworkManager");

// French text of a failure, as it follows "Scan Wi-Fi impossible : " or
// "Connexion refusée par le système : ".
QString describeWiFiError(const WiFiError &error);
