#pragma once

#include "updates/UpdateOffer.h"

#include <QMetaType>
#include <QString>

#include <variant>

namespace ombrevalte::updates {

// The checker's published state.
class UpdateOutcome {
public:
    struct Idle {
        friend bool operator==(const Idle &, const Idle &) = default;
    };
    struct Checking {
        friend bool operator==(const Checking &, const Checking &) = default;
    };
    struct UpToDate {
        QString currentVersion;
        friend bool operator==(const UpToDate &, const UpToDate &) = default;
    };
    struct Available {
        UpdateOffer offer;
        friend bool operator==(const Available &, const Available &) = default;
    };
    struct Failed {
        QString reason;
        friend bool operator==(const Failed &, const Failed &) = default;
    };
    using Value = std::variant<Idle, Checking, UpToDate, Available, Failed>;
    enum class Kind { idle, checking, upToDate, available, failed };

    UpdateOutcome() = default;
    static UpdateOutcome idle() { return UpdateOutcome(Idle{}); }
    static UpdateOutcome checking() { return UpdateOutcome(Checking{}); }
    static UpdateOutcome upToDate(QString currentVersion)
    {
        return UpdateOutcome(UpToDate{std::move(currentVersion)});
    }
    static UpdateOutcome available(UpdateOffer offer) { return UpdateOutcome(Available{std::move(offer)}); }
    static UpdateOutcome failed(QString reason) { return UpdateOutcome(Failed{std::move(reason)}); }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isChecking() const { return kind() == Kind::checking; }
    const Value &value() const { return m_value; }
    // The payloads, when the outcome has that case.
    const UpdateOffer *offer() const;
    std::optional<QString> currentVersion() const;
    std::optional<QString> failureReason() const;

    // One line for the settings popover: "Jamais vérifiée", "À jour", ...
    QString shortLabel() const;

    friend bool operator==(const UpdateOutcome &, const UpdateOutcome &) = default;

private:
    explicit UpdateOutcome(Value value) : m_value(std::move(value)) {}
    Value m_value;
};

} // namespace ombrevalte::updates

Q_DECLARE_METATYPE(ombrevalte::updates::UpdateOutcome)
