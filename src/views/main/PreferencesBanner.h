#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;

// The amber strip under the top bar that says once what became of the preferences: that the session
// started without a usable file, or that a change could not be written. "Fermer" puts it away. The
// widget includes the gap above the strip, like the demonstration's.
class PreferencesBanner : public QWidget {
    Q_OBJECT
public:
    explicit PreferencesBanner(QWidget *parent = nullptr);

    // Shows `notice`, or hides the strip when it is empty.
    void setNotice(const QString &notice);
    QString notice() const;
    QAbstractButton *closeButton() const { return m_closeButton; }

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_text;
    QAbstractButton *m_closeButton;
};
