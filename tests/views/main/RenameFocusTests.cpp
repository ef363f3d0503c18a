// The rename sheet over the main window: once it closes, the keyboard is back on the panel's
// rename button, even though a saved name rebuilds the panel.
#include "DashboardRig.h"
#include "KeyboardWalk.h"

#include "views/devices/RenameDeviceSheet.h"

#include <QLineEdit>
#include <QPointer>

TEST(RenameFocus, ReturnInTheFieldSavesOnceAndTheFocusGoesBackToTheRenameButton)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "saved" : "cancelled");
        DashboardRig rig;
        rig.view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(rig.view.get()));
        rig.vm().loadDemo();
        const QString id = QStringLiteral("192.168.1.24");
        rig.vm().setSelectedDeviceID(id);
        rig.settle();
        auto *rename = rig.find<QAbstractButton>(QStringLiteral("detailRenameButton"));
        ASSERT_TRUE(rename);
        rename->setFocus(Qt::TabFocusReason);
        keyboardwalk::tap(rig.view.get(), Qt::Key_Space);
        QPointer<RenameDeviceSheet> sheet =
            rig.view->findChild<RenameDeviceSheet *>(QStringLiteral("renameDeviceSheet"));
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("renameField"));
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field, QStringLiteral("Tele du salon"));
        keyboardwalk::hold(sheet, save ? Qt::Key_Return : Qt::Key_Escape, 20);
        EXPECT_EQ(rig.vm().selectedDevice()->displayName() == QStringLiteral("Tele du salon"), save);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; }, 1000));
        rig.view->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return keyboardwalk::focusName() == QStringLiteral("detailRenameButton"); }, 1000))
            << keyboardwalk::focusName().toStdString();
    }
}
