#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The console table printed after each real scan with --log.
namespace scantable {

struct Row {
    QString ipAddress;
    std::optional<QString> macAddress;
    std::optional<QString> name; // preferred Bonjour name, else cleaned host name, else raw host name
    std::optional<QString> vendor;
    QList<int> openPorts; // any order; printed ascending
    QStringList services; // any order; printed ascending
};

struct InterfaceLine {
    QString name;
    QString address;
    int prefixLength = 0;
    std::optional<QString> gateway;
};

inline constexpr int ipWidth = 16;
inline constexpr int macWidth = 18;
inline constexpr int nameWidth = 28;
inline constexpr int vendorWidth = 18;

QString header(quintptr viewModelIdentity, quintptr discoveryIdentity);
QString interfaceLine(const InterfaceLine &line);
QString columnHeader();
QString row(const Row &row);
QString footer(qsizetype hostCount, double durationSeconds);

QStringList table(quintptr viewModelIdentity, quintptr discoveryIdentity,
                  const std::optional<InterfaceLine> &interface, const QList<Row> &rows,
                  double durationSeconds);

} // namespace scantable
