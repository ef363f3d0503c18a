#pragma once

#include "network/wifi/LocationAuthorization.h"

// Any status, for tests; a request answers with the status set
// in `answerToRequest`.
class FakeLocationAuthorization final : public LocationAuthorization {
    Q_OBJECT
public:
    explicit FakeLocationAuthorization(int status = notDetermined, QObject *parent = nullptr)
        : LocationAuthorization(parent), m_status(status)
    {}

    int authorizationStatus() const override { return m_status; }
    void requestWhenInUseAuthorization() override
    {
        ++requestCount;
        setStatus(answerToRequest);
    }

    void setStatus(int status)
    {
        m_status = status;
        Q_EMIT authorizationChanged();
    }

    int answerToRequest = authorizedWhenInUse;
    int requestCount = 0;

private:
    int m_status;
};
