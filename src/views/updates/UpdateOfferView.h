#pragma once

#include "state/UpdateValues.h"
#include "views/updates/UpdateSheetParts.h"

#include <QFont>

#include <functional>

class PrimaryActionButton;
class QVLabel;

// The update sheet's content when a newer version exists: title, mandatory banner, installed and
// latest version, release notes, the download and postpone buttons and the download address.
// Every text of the offer is shown as plain text; name, version and each note isolated from the
// text around them, with no line break of their own and their controls visible. A double click on
// the download button is one press. Return presses the focused button, or without one the download
// button while it is enabled; Escape postpones, for mandatory offers too. The view never closes itself.
class UpdateOfferView : public UpdateSheetContent {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 520;
    static constexpr int margin = 22;
    static constexpr int changelogMaximumHeight = 148;

    // Runs a press of the download button and calls `answer` once, at once or later from the event
    // loop, with whether the address really opened.
    using DownloadAction = std::function<void(std::function<void(bool opened)> answer)>;

    // Only an address that opened turns the button to "Téléchargement ouvert"; otherwise a line under
    // the buttons says the link could not be opened. While an answer is awaited, presses do nothing.
    UpdateOfferView(ombrevalte::updates::UpdateOffer offer, DownloadAction onDownload,
                    std::function<void()> onLater, QWidget *parent = nullptr);

    const ombrevalte::updates::UpdateOffer &offer() const { return m_offer; }
    bool didOpenDownload() const { return m_didOpenDownload; }
    void exitCommand() override;
    // What the sheet says when the desktop could not open the download address.
    static QString downloadFailureText();
    // Presses the download button when it is enabled.
    bool primaryAction() override;

    // The header emblem: a cyan-to-violet circle with its cyan shadow and a white arrow.
    static void paintEmblem(QPainter &painter, const QRectF &circle, QVColorScheme scheme);
    // The installed or latest version pill: upper-cased title over the value, in `tint`.
    static void paintVersionPill(QPainter &painter, const QRectF &rect, const QString &title,
                                 const QString &value, const QVColor &tint, QVColorScheme scheme);
    static QSizeF versionPillSize(const QString &title, const QString &value);
    // The title for a label `width` wide: name and version each on one line, isolated, with their
    // controls visible and "…" at the end of one too wide for the label.
    static QString titleText(const ombrevalte::updates::UpdateOffer &offer, double width);
    // A changelog entry as its label shows it, wrapping at spaces in lines `width` wide: on one
    // paragraph with its controls visible, isolated, and every run without a space that is wider than
    // a line cut with "…" to fit one (a label that wraps at words would clip it mid-glyph).
    static QString changelogEntryText(const QString &entry, const QFont &font, double width);
    // The download address on one line, shortened in the middle when it does not fit.
    static QString addressCaption(const QUrl &url, double width);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildMandatoryBanner();
    QWidget *buildVersionComparison();
    QWidget *buildChangelogCard();
    QWidget *buildActions();
    void download();
    void downloadAnswered(bool opened);

    ombrevalte::updates::UpdateOffer m_offer;
    DownloadAction m_onDownload;
    std::function<void()> m_onLater;
    bool m_didOpenDownload = false;
    bool m_awaitingDownload = false;
    QWidget *m_emblem = nullptr;
    PrimaryActionButton *m_downloadButton = nullptr;
    QWidget *m_downloadFailure = nullptr;
};
