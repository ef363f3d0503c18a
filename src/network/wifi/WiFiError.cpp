#include "network/wifi/WiFiError.h"

QString describeWiFiError(const WiFiError &error)
{
    if (!error.domain.contains(kNetworkManagerErrorDomain))
        return error.description;
    switch (error.code) {
    case WiFiError::refused: return QStringLiteral("mot de passe incorrect ou réseau refusé");
    case WiFiError::notFound: return QStringLiteral("réseau introuvable");
    case WiFiError::notPermitted: return QStringLiteral("opération non autorisée par le système");
    case WiFiError::timedOut: return QStringLiteral("délai dépassé");
    default: return error.description;
    }
}
