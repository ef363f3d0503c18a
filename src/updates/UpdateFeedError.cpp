#include "updates/UpdateFeedError.h"

namespace ombrevalte::updates {

QString UpdateFeedError::userText() const
{
    switch (kind) {
    case Kind::httpStatus:
        return QStringLiteral("Réponse du serveur : code ") + QString::number(statusCode);
    case Kind::other:
        return QStringLiteral("Vérification impossible (") + text + u')';
    case Kind::notConnected:
        return QStringLiteral("Aucune connexion réseau");
    case Kind::hostNotFound:
        return QStringLiteral("Serveur de mise à jour introuvable");
    case Kind::timedOut:
        return QStringLiteral("Le serveur de mise à jour n'a pas répondu à temps");
    case Kind::emptyBody:
        return QStringLiteral("Réponse vide du serveur");
    case Kind::malformed:
        return QStringLiteral("Fichier de version illisible");
    }
    return QString();
}

} // namespace ombrevalte::updates
