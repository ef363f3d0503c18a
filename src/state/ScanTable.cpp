#include "state/ScanTable.h"

#include "state/ConsoleText.h"

#include <algorithm>

namespace scantable {

namespace {

QString cell(const std::optional<QString> &text, int width)
{
    return console::fitColumn(console::safe(text.value_or(QStringLiteral("-"))), width);
}

} // namespace

QString header(quintptr viewModelIdentity, quintptr discoveryIdentity)
{
    return QStringLiteral("--- Ombrevalte : scan réel (vm %1, découverte %2) ---")
        .arg(viewModelIdentity)
        .arg(discoveryIdentity);
}

QString interfaceLine(const InterfaceLine &line)
{
    return QStringLiteral("interface ") + console::safe(line.name) + QLatin1Char(' ') +
           console::safe(line.address) + QLatin1Char('/') + QString::number(line.prefixLength) +
           QStringLiteral(" · passerelle ") + console::safe(line.gateway.value_or(QStringLiteral("?")));
}

QString columnHeader()
{
    return console::fitColumn(QStringLiteral("IP"), ipWidth) +
           console::fitColumn(QStringLiteral("MAC"), macWidth) +
           console::fitColumn(QStringLiteral("Nom"), nameWidth) +
           console::fitColumn(QStringLiteral("Fabricant"), vendorWidth) + QStringLiteral("Ports / services");
}

QString row(const Row &row)
{
    QList<int> ports = row.openPorts;
    std::sort(ports.begin(), ports.end());
    QStringList portTexts;
    for (int port : ports)
        portTexts << QString::number(port);
    QStringList services = row.services;
    std::sort(services.begin(), services.end());

    return cell(row.ipAddress, ipWidth) + cell(row.macAddress, macWidth) + cell(row.name, nameWidth) +
           cell(row.vendor, vendorWidth) + portTexts.join(QLatin1Char(',')) + QLatin1Char(' ') +
           console::safe(services.join(QLatin1Char(',')));
}

QString footer(qsizetype hostCount, double durationSeconds)
{
    return QStringLiteral("--- %1 hôtes · %2 ---").arg(hostCount).arg(console::durationText(durationSeconds));
}

QStringList table(quintptr viewModelIdentity, quintptr discoveryIdentity,
                  const std::optional<InterfaceLine> &interface, const QList<Row> &rows,
                  double durationSeconds)
{
    QStringList lines;
    lines << header(viewModelIdentity, discoveryIdentity);
    if (interface)
        lines << interfaceLine(*interface);
    lines << columnHeader();
    for (const Row &r : rows)
        lines << row(r);
    lines << footer(rows.size(), durationSeconds);
    return lines;
}

} // namespace scantable
