#include "network/wifi/WiFiError.h"

QString describeWiFiError(const WiFiError &error)
{
    if (!error.domain.contains(kNetworkManagerErrorDomain))
        return error.description;
    switch (error.code) {
    case WiFiError::refused:
        return QStringLiteral("mot de passe incorrect ou réseau refusé");
    case WiFiError::notFound:
        return QStringLiteral("réseau introuvable");
    case WiFiError::notPermitted:
        return QStringLiteral("opération non autorisée par le système");
    case WiFiError::timedOut:
        return QStringLiteral("délai dépassé");
    case WiFiError::invalidPassword:
        return QStringLiteral(
            "mot de passe trop court ou non valable (8 à 63 caractères pour un réseau WPA)");
    case WiFiError::secretsMissing:
        return QStringLiteral("mot de passe requis mais non fourni");
    case WiFiError::unavailable:
        return QStringLiteral("NetworkManager ne répond pas");
    case WiFiError::overloaded:
        return QStringLiteral("trop de demandes en attente auprès de NetworkManager");
    case WiFiError::noInterface:
        return QStringLiteral("interface Wi-Fi introuvable");
    default:
        return QStringLiteral("erreur de NetworkManager");
    }
}
