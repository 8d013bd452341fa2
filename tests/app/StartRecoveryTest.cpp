// What a start rebuilt from damaged or lost lists reaches the person at the desk once, over the window.

#include "ShellFixture.h"

#include "app/StartRecoveryReport.h"
#include "platform/LocalizedString.h"

#include <QFile>

namespace {

// The button of the alert on screen that says `fragment`; null when none does.
LXButton* alertSaying(const QString& fragment)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->text().contains(fragment))
                continue;
            for (LXButton* button : window->findChildren<LXButton*>()) {
                if (button->isVisible())
                    return button;
            }
        }
    }
    return nullptr;
}

TEST(StartRecoveryReportTest, SaysWhatWasRebuiltThenWhatWasSetAside)
{
    const struct {
        const char* label;
        PTDataModel::StartReport report;
        QStringList expectedOrder;
    } cases[] = {
        {"both", {{"one", "two"}, {"kept"}, {}, {}}, {"RecoveredIntro", "\u2022 one", "\u2022 two", "SetAsideIntro", "\u2022 kept"}},
        {"rebuilt only", {{"one"}, {}, {}, {}}, {"RecoveredIntro", "\u2022 one"}},
        {"set aside only", {{}, {"kept"}, {}, {}}, {"SetAsideIntro", "\u2022 kept"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString message = StartRecoveryReport::message(c.report);
        qsizetype at = 0;
        for (QString part : c.expectedOrder) {
            if (part.endsWith(QLatin1String("Intro")))
                part = LocalizedString(part);
            const qsizetype found = message.indexOf(part, at);
            EXPECT_GE(found, at) << part.toStdString() << " in " << message.toStdString();
            at = found + 1;
        }
        EXPECT_EQ(message.contains(LocalizedString(QStringLiteral("SetAsideIntro"))), !c.report.setAside.isEmpty());
    }
    EXPECT_TRUE(StartRecoveryReport::message({}).isEmpty());
}

// A start over a preferences file cut short: the launched window shows what was rebuilt and where the file
// was kept, once.
TEST(StartRecoveryTest, WhatTheStartRebuiltIsToldOnceOverTheWindow)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    {
        QFile file(root.filePath(QStringLiteral("Defaults.plist")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><plist><dict><key>ProjectsNameArrayKey</key><array><string>Wa");
    }
    UserDefaults defaults(root.filePath(QStringLiteral("Defaults.plist")));
    PTDataModel model(defaults);
    model.waitForLibraries();
    PTUndoManager undo(root.filePath(QStringLiteral("Undo")));
    DocumentOpenRouter router(root.filePath(QStringLiteral("peltra.socket")));
    {
        AppActionDelegate delegate(model, undo, &router);
        delegate.applicationDidFinishLaunching();
        const QString kept = QStringLiteral("Defaults.plist.unreadable");
        ASSERT_TRUE(waitUntil([&] { return alertSaying(kept) != nullptr; }));
        EXPECT_NE(alertSaying(LocalizedString(QStringLiteral("SetAsideIntro"))), nullptr);
        LXButton* ok = alertSaying(kept);
        Q_EMIT ok->tapped(ok);
        EXPECT_TRUE(waitUntil([&] { return alertSaying(kept) == nullptr; })) << "told once";
        EXPECT_TRUE(model.takeStartReport().isEmpty());
        delegate.applicationWillTerminate();
    }
}

}  // namespace
