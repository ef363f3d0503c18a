// Qt's own texts in French: a text field's context menu reads as the rest of the interface.
#include "app/QtTexts.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

TEST(QtTexts, ATextFieldsContextMenuIsInFrench)
{
    ASSERT_TRUE(loadQtFrenchTexts(*qApp));
    QLineEdit field(QStringLiteral("Salon"));
    field.selectAll();
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    for (const char *expected :
         {"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer", "Tout sélectionner"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
            << expected << " not in " << texts.join(", ").toStdString();
}
