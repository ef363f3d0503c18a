#pragma once

#include <QMetaType>
#include <QString>

namespace ombrevalte {

// State of the scan engine. Only `failed` carries a text (the French message shown).
class ScanPhase {
public:
    enum class Kind { idle, preparing, probing, enriching, finishing, completed, cancelled, failed };

    constexpr ScanPhase() = default;
    static ScanPhase idle() { return ScanPhase(Kind::idle); }
    static ScanPhase preparing() { return ScanPhase(Kind::preparing); }
    static ScanPhase probing() { return ScanPhase(Kind::probing); }
    static ScanPhase enriching() { return ScanPhase(Kind::enriching); }
    static ScanPhase finishing() { return ScanPhase(Kind::finishing); }
    static ScanPhase completed() { return ScanPhase(Kind::completed); }
    static ScanPhase cancelled() { return ScanPhase(Kind::cancelled); }
    static ScanPhase failed(QString message) { return ScanPhase(Kind::failed, std::move(message)); }

    Kind kind() const { return m_kind; }
    // Empty unless the phase is `failed`.
    const QString &failureMessage() const { return m_message; }

    // preparing, probing, enriching and finishing: a scan is running.
    bool isActive() const
    {
        return m_kind == Kind::preparing || m_kind == Kind::probing || m_kind == Kind::enriching ||
               m_kind == Kind::finishing;
    }

    friend bool operator==(const ScanPhase &a, const ScanPhase &b)
    {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::failed || a.m_message == b.m_message);
    }

private:
    explicit ScanPhase(Kind kind, QString message = {}) : m_kind(kind), m_message(std::move(message)) {}

    Kind m_kind = Kind::idle;
    QString m_message;
};

// The raw name of a phase ("idle", "preparing", …), for logs and tests.
QString scanPhaseName(const ScanPhase &phase);

} // namespace ombrevalte

Q_DECLARE_METATYPE(ombrevalte::ScanPhase)
