#pragma once

#include "state/WiFiControl.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class CapsuleButton;
class HairlineDivider;
class FittingLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QVLabel;
class SymbolView;
class WiFiCallout;
class WiFiJoinButton;
class WiFiLocationCallout;
class WiFiNetworkRow;
class WiFiRefreshButton;

// The content of the Wi-Fi popover: the state of the connection, why networks cannot be listed
// or why the last operation failed, the nearby networks, the join panel of the chosen one and a
// link to the system's Wi-Fi settings. Every fact comes from the manager; every action goes to
// it. A new menu is built for each opening of the popover.
class WiFiMenuView : public QWidget {
    Q_OBJECT
public:
    static constexpr int menuWidth = 366;
    static constexpr int listMaxHeight = 250;

    enum class StatusSection { none, location, hint };

    explicit WiFiMenuView(WiFiControl &wifi, QWidget *parent = nullptr);
    ~WiFiMenuView() override;

    // What the header says under its title.
    static QString subtitle(const WiFiControl &wifi);
    // Which note explains why networks cannot be listed.
    static StatusSection statusSection(const WiFiControl &wifi);

    const std::optional<WiFiNetworkEntry> &selected() const { return m_selected; }
    bool requiresPasswordForOpen() const { return m_requiresPasswordForOpen; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildNetworkList();
    QWidget *buildConnectPanel();
    QWidget *buildFooter();

    void refresh();
    void refreshStatus();
    void refreshError();
    void refreshRows();
    void refreshConnectPanel();
    void keepFocusThroughJoin(bool panelHadFocus, const std::optional<QByteArray> &panelNetwork);

    void rowClicked(const QByteArray &ssidKey);
    void cancelJoin();
    void connectSelected();
    // Says the outcome of the join the user asked for, once it is known.
    void sayJoinOutcome();
    void locationPermissionClicked();

    WiFiControl &m_wifi;
    std::optional<WiFiNetworkEntry> m_selected;
    bool m_requiresPasswordForOpen = false;
    bool m_appeared = false;
    // The network a join from the panel was asked for, while the focus waits on its row for the result.
    std::optional<QByteArray> m_joinFocus;
    // The network of the join asked from this menu whose outcome is still to be said.
    std::optional<WiFiNetworkEntry> m_joinAsked;

    SymbolView *m_badge;
    QVLabel *m_subtitle;
    WiFiRefreshButton *m_refresh;

    QWidget *m_statusHolder;
    QVBoxLayout *m_statusLayout;
    StatusSection m_statusShown = StatusSection::none;
    QPointer<WiFiLocationCallout> m_locationCallout;
    QPointer<WiFiCallout> m_hintCallout;

    QWidget *m_errorHolder;
    QPointer<WiFiCallout> m_errorCallout;

    QVLabel *m_count;
    QWidget *m_noteHolder;
    QVLabel *m_note;
    QScrollArea *m_scroll;
    QVBoxLayout *m_rowsLayout;
    QHash<QByteArray, WiFiNetworkRow *> m_rows; // by `wifiKey`

    QWidget *m_panel;
    FittingLabel *m_panelTitle;
    SymbolView *m_panelLock;
    QWidget *m_passwordBox;
    QLineEdit *m_password;
    QVLabel *m_openNote;
    CapsuleButton *m_requirePassword;
    WiFiJoinButton *m_join;
    QVLabel *m_association;
};
