#pragma once

#include "design/ControlFrame.h"
#include "design/QVColor.h"
#include "design/QVSelectableRow.h"
#include "views/help/FAQLibrary.h"
#include "views/help/HelpTopic.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QLineEdit;
class QVTypedField;
class QPainter;
class QVLabel;
class SymbolView;

// One row of the topic list: symbol, title, count; highlighted in the topic's accent when selected.
class HelpTopicRow : public QVSelectableRow {
    Q_OBJECT
public:
    HelpTopicRow(std::optional<HelpTopic> topic, int count, QWidget *parent = nullptr);

    std::optional<HelpTopic> topic() const { return m_topic; }
    int count() const { return m_count; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // To screen readers: named by its title, with its number of questions after it, selected while its
    // answers are shown.
    bool isRowSelected() const override { return m_selected; }
    QString rowName() const override;
    QString rowDetails() const override;

    QSize sizeHint() const override { return QSize(200, 28); }
    static void paint(QPainter &painter, const QRectF &rect, const helptopic::Presentation &presentation,
                      int count, bool selected, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::optional<HelpTopic> m_topic;
    int m_count;
    bool m_selected = false;
};

// A key chip ("Ctrl+R") followed by what the key does; a label only, it takes no clicks.
class ShortcutChip : public QWidget {
    Q_OBJECT
public:
    ShortcutChip(const QString &key, const QString &label, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    QString label() const { return m_label; }
    QSize sizeHint() const override;
    static QRectF keyRect(const QString &key);
    static void paint(QPainter &painter, const QPointF &origin, double height, const QString &key,
                      const QString &label, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
    QString m_label;
};

// The help centre's search capsule: magnifier, plain field, and while there is any text a clear
// button and the number of results.
class HelpSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit HelpSearchBar(QWidget *parent = nullptr);

    QLineEdit *field() const;
    // Shows `query` (without emitting) and the result count.
    void showState(const QString &query, qsizetype resultCount);

signals:
    void queryEdited(const QString &query);
    void clearRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SymbolView *m_magnifier;
    QVTypedField *m_field;
    QAbstractButton *m_clear;
    QVLabel *m_count;
};

// One answer: its illustration beside the question and the selectable answer text.
class FAQCard : public ControlFrame {
    Q_OBJECT
public:
    explicit FAQCard(const FAQEntry &entry, QWidget *parent = nullptr);
    const FAQEntry &entry() const { return m_entry; }

private:
    FAQEntry m_entry;
};
