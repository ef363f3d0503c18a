#pragma once

#include "state/UpdateValues.h"
#include "views/updates/UpdateSheetParts.h"

#include <functional>

// The update sheet's content when a check ends without an offer: a success or a warning, its
// title, message and optional detail, and "Fermer". Escape and "Fermer" call `onClose`; Return does
// so only while "Fermer" has the focus. Texts are shown as plain text. The view never closes itself.
class UpdateNoticeView : public UpdateSheetContent {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 460;
    static constexpr int margin = 20;

    UpdateNoticeView(ombrevalte::updates::UpdateNotice notice, std::function<void()> onClose,
                     QWidget *parent = nullptr);

    const ombrevalte::updates::UpdateNotice &notice() const { return m_notice; }
    void exitCommand() override;

    // The tone's accent colour and symbol.
    static QVColor accent(ombrevalte::updates::UpdateNotice::Tone tone);
    static QString symbol(ombrevalte::updates::UpdateNotice::Tone tone);
    // The emblem: a circle of the accent at 0.13 with the tone's symbol in the accent.
    static void paintEmblem(QPainter &painter, const QRectF &circle,
                            ombrevalte::updates::UpdateNotice::Tone tone, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ombrevalte::updates::UpdateNotice m_notice;
    std::function<void()> m_onClose;
};
