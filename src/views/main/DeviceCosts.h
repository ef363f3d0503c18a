#pragma once

// What one device costs at a tariff in euros per kWh, computed in this order so the results match
// the totals elsewhere to the last digit.
namespace devicecosts {

// 30 days of 24 h, watts to kilowatts.
inline double monthly(double averageWatts, double tariffPerKWh)
{
    return averageWatts * 24 * 30 / 1000 * tariffPerKWh;
}

inline double annual(double averageWatts, double tariffPerKWh)
{
    return 24 * averageWatts * 365 / 1000 * tariffPerKWh;
}

} // namespace devicecosts
