#include "network/scan/ScanPhase.h"

namespace ombrevalte {

QString scanPhaseName(const ScanPhase &phase)
{
    switch (phase.kind()) {
    case ScanPhase::Kind::idle:
        return QStringLiteral("idle");
    case ScanPhase::Kind::preparing:
        return QStringLiteral("preparing");
    case ScanPhase::Kind::probing:
        return QStringLiteral("probing");
    case ScanPhase::Kind::enriching:
        return QStringLiteral("enriching");
    case ScanPhase::Kind::finishing:
        return QStringLiteral("finishing");
    case ScanPhase::Kind::completed:
        return QStringLiteral("completed");
    case ScanPhase::Kind::cancelled:
        return QStringLiteral("cancelled");
    case ScanPhase::Kind::failed:
        return QStringLiteral("failed");
    }
    return QStringLiteral("idle");
}

} // namespace ombrevalte
