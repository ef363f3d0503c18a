#include "views/updates/UpdateNoticeView.h"

#include "design/HairlineDivider.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using ombrevalte::updates::UpdateNotice;
using namespace updatesheet;

namespace {

constexpr int contentWidth = UpdateNoticeView::fixedWidth - 2 * UpdateNoticeView::margin;
constexpr int spacing = 14;

class NoticeEmblem : public QWidget {
public:
    NoticeEmblem(UpdateNotice::Tone tone, QWidget *parent) : QWidget(parent), m_tone(tone)
    {
        setFixedSize(42, 42);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        UpdateNoticeView::paintEmblem(painter, QRectF(rect()), m_tone, QVAppearance::schemeOf(this));
    }

private:
    UpdateNotice::Tone m_tone;
};

} // namespace

UpdateNoticeView::UpdateNoticeView(UpdateNotice notice, std::function<void()> onClose, QWidget *parent)
    : UpdateSheetContent(parent), m_notice(std::move(notice)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("updateNoticeView"));
    setAccessibleName(m_notice.title); // it holds the focus when the sheet opens
    setFixedWidth(fixedWidth);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("noticeBody"));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(spacing);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(13);
    auto *emblem = new NoticeEmblem(m_notice.tone, body);
    emblem->setObjectName(QStringLiteral("noticeEmblem"));
    header->addWidget(emblem, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    QVLabel *title = plainLabel(m_notice.title, 15, QVFonts::Weight::bold, QVTheme::textPrimary, true, body);
    title->setObjectName(QStringLiteral("noticeTitle"));
    QVLabel *message =
        plainLabel(m_notice.message, 10.5, QVFonts::Weight::regular, QVTheme::textSecondary, true, body);
    message->setObjectName(QStringLiteral("noticeMessage"));
    texts->addWidget(title);
    texts->addWidget(message);
    header->addLayout(texts, 1);
    bodyLayout->addLayout(header);

    if (m_notice.detail) {
        QVLabel *detail =
            plainLabel(*m_notice.detail, 8.6, QVFonts::Weight::regular, QVTheme::textTertiary, true, body);
        detail->setObjectName(QStringLiteral("noticeDetail"));
        detail->setContentsMargins(2, 0, 2, 0);
        bodyLayout->addWidget(detail);
    }
    bodyLayout->addStretch(1);

    // Only a sheet shorter than the content scrolls it; "Fermer" always stays in view.
    auto *overflow = new FittingScrollArea(body, contentWidth, QWIDGETSIZE_MAX, this);
    overflow->setAccessibleName(m_notice.title);
    overflow->setObjectName(QStringLiteral("noticeOverflow"));

    auto *close = new CapsuleButton(QStringLiteral("Fermer"), capsuleStyle(), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QAbstractButton::clicked, this, &UpdateNoticeView::exitCommand);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    buttons->addWidget(close);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    layout->addWidget(overflow, 1);
    layout->addWidget(new HairlineDivider(this));
    layout->addLayout(buttons);
}

void UpdateNoticeView::exitCommand()
{
    if (m_onClose)
        m_onClose();
}

QVColor UpdateNoticeView::accent(UpdateNotice::Tone tone)
{
    return tone == UpdateNotice::Tone::success ? QVTheme::mint : QVTheme::amber;
}

QString UpdateNoticeView::symbol(UpdateNotice::Tone tone)
{
    return tone == UpdateNotice::Tone::success ? QStringLiteral("checkmark.circle.fill")
                                               : QStringLiteral("exclamationmark.circle.fill");
}

void UpdateNoticeView::paintEmblem(QPainter &painter, const QRectF &circle, UpdateNotice::Tone tone,
                                   QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent(tone).withOpacity(0.13).resolve(scheme));
    painter.drawEllipse(circle);
    QVSymbols::draw(painter, circle, symbol(tone), 17, accent(tone).resolve(scheme));
    painter.restore();
}

void UpdateNoticeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter, QRectF(rect()), false, QVAppearance::schemeOf(this));
}
