#pragma once

#include <QWidget>

class QIcon;
class QPainter;

// The About window's content: the application's icon, name and version, its creator with a link
// to the publisher's site, six feature tiles, "Aide & FAQ" and "Fermer", rights and credits.
// Escape and "Fermer" close the window that holds it, and so does Return while no button has the
// focus; with one focused, Return presses that one.
class AboutView : public QWidget {
    Q_OBJECT
public:
    // `siteHost` is the publisher's host name, shown on the site link.
    explicit AboutView(const QString &siteHost, QWidget *parent = nullptr);

    // "Version 3.0.0 (1) · Linux · x86_64"; an empty version or build takes "3.0" or "1".
    static QString versionLine(const QString &version, const QString &build, const QString &architecture);
    // The line for this build.
    static QString versionLine();
    // The credits under the rights line: the logo credit only when brand logos ship.
    static QString disclaimer(bool logosShip);
    // Whether this build carries brand logos.
    static bool logosShip();

signals:
    void helpRequested();
    void siteRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_background;
};

// The place of the application's icon (the icon when it has one, else the drawn mark), 92 pt.
// Its soft shadow reaches well beyond that square, so the widget holding it paints both through
// `paint`, and this widget only keeps the place and the accessible name.
class AboutIcon : public QWidget {
    Q_OBJECT
public:
    explicit AboutIcon(QWidget *parent = nullptr);
    // True when the application has no icon image and the mark is drawn instead.
    static bool drawsMark();
    static void paint(QPainter &painter, const QRectF &square, const QWidget *where);
};
