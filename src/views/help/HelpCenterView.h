#pragma once

#include "views/help/FAQLibrary.h"
#include "views/help/HelpTopic.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class FAQCard;
class HelpSearchBar;
class HelpTopicRow;
class QScrollArea;
class QVItemList;
class QVLabel;
class HelpWrapAnywhereLabel;

// The help centre: the topic sidebar on the left, the searchable answers on the right. It owns
// the search text and the chosen topic, which live as long as the view (its window is only hidden
// on close). Escape clears a non-empty search first, then closes the window.
class HelpCenterView : public QWidget {
    Q_OBJECT
public:
    explicit HelpCenterView(QWidget *parent = nullptr);

    QString query() const { return m_query; }
    std::optional<HelpTopic> selectedTopic() const { return m_topic; }
    QList<FAQEntry> visibleEntries() const;

    // The search text exactly as typed (the field shows it).
    void setQuery(const QString &query);
    // A topic row: choose the topic (none for "Tout"), then empty the search.
    void chooseTopic(std::optional<HelpTopic> topic);
    // "Afficher toutes les questions": empty the search, then forget the topic.
    void showAllQuestions();

    // The version caption under the creator card.
    static QString versionCaption();

signals:
    void aboutRequested();
    void siteRequested();
    // The query or the topic changed.
    void stateChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildSidebar();
    QWidget *buildContent();
    QWidget *buildHero(QWidget *shadowHost);
    QWidget *buildEmptyResults();
    QWidget *buildFooter();
    void refresh();

    QString m_query;
    QString m_saidCount; // the result count last said to screen readers
    std::optional<HelpTopic> m_topic;

    QWidget *m_background = nullptr;
    QList<HelpTopicRow *> m_rows;
    QVItemList *m_topicList = nullptr;
    HelpSearchBar *m_searchBar = nullptr;
    QHash<HelpTopic, QWidget *> m_sections;
    QHash<HelpTopic, QVLabel *> m_sectionCounts;
    QList<FAQCard *> m_cards;
    QWidget *m_emptyResults = nullptr;
    HelpWrapAnywhereLabel *m_emptyQuery = nullptr;
    QScrollArea *m_scroll = nullptr;
};
