#pragma once

#include <QString>

// A failure reported by the Wi-Fi service. Errors of the NetworkManager domain
// carry one of the codes below when their cause is recognised; any other
// error is shown through its own description.
struct WiFiError
{
    enum Code {
        other = 0,
        refused = 1,        // wrong password or network refused
        notFound = 2,       // the network or access point is gone
        notPermitted = 3,   // the system does not allow the operation
        timedOut = 4,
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
