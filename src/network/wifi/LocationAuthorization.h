#pragma once

#include <QObject>

// The right to read network names. Status values: 0 not determined,
// 1 restricted, 2 denied, 3 authorised always, 4 authorised when in use.
class LocationAuthorization : public QObject {
    Q_OBJECT
public:
    enum Status {
        notDetermined = 0,
        restricted = 1,
        denied = 2,
        authorizedAlways = 3,
        authorizedWhenInUse = 4
    };

    using QObject::QObject;

    static bool isAuthorized(int status)
    {
        return status == authorizedAlways || status == authorizedWhenInUse;
    }

    virtual int authorizationStatus() const = 0;
    virtual void requestWhenInUseAuthorization() = 0;

Q_SIGNALS:
    void authorizationChanged();
};

// Linux shows network names to every program: always authorised.
class SystemLocationAuthorization final : public LocationAuthorization {
    Q_OBJECT
public:
    using LocationAuthorization::LocationAuthorization;

    int authorizationStatus() const override { return authorizedAlways; }
    void requestWhenInUseAuthorization() override {}
};
