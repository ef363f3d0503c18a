#pragma once

#include "design/QVColor.h"
#include "state/WiFiControl.h"

#include <QWidget>

class CapsuleButton;
class QPainter;
class QVLabel;

// A tinted note of the Wi-Fi menu: symbol, title, wrapped message and, for the join error alone,
// a close cross. Without the cross its place stays empty and takes neither clicks nor focus.
class WiFiCallout : public QWidget {
    Q_OBJECT
public:
    WiFiCallout(const QString &icon, const QVColor &tint, const QString &title, const QString &message,
                QWidget *parent = nullptr);

    QString title() const;
    QString message() const;
    void setMessage(const QString &message);
    // The cross shows only under the title "Connexion impossible".
    bool isDismissible() const;

    // The rounded, tinted fill with its inside border (shared with the location callout).
    static void paintBackground(QPainter &painter, const QRectF &rect, double radius, const QVColor &tint,
                                double fillOpacity, double strokeOpacity, QVColorScheme scheme);

signals:
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVColor m_tint;
    QVLabel *m_title;
    QVLabel *m_message;
    CapsuleButton *m_close;
};

// Why network names are hidden, with a button that asks for the right or opens the settings,
// and a link to the location settings.
class WiFiLocationCallout : public QWidget {
    Q_OBJECT
public:
    explicit WiFiLocationCallout(QWidget *parent = nullptr);

    // "Autoriser" while the status is not determined (0), else "Ouvrir les Réglages".
    void setLocationStatus(WiFiLocationStatus status);
    static QString permissionTitle(WiFiLocationStatus status);

signals:
    void permissionClicked();
    void settingsClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CapsuleButton *m_permission;
};
