/*
 * Drives UndoRedoObject through its image history and compares results one pixel at a time. A
 * stack seeded with an origin image and 25 changes is walked back and forward against shade(i).
 * The Notices recorder collects the undo and redo "enabled" notifications that each change posts.
 * The last test checks that sharedObject returns one instance until releaseObject, and what
 * releasing does to that instance.
 */
#include "ProjectTestSupport.h"

#include "model/UndoRedoObject.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

// Each index gets its own colour: red rises by 10 a step and blue falls by 10. For i from 0 to 25
// both stay within 0..255 (250 and 5 at i = 25), so no two steps share a pixel value.
QImage shade(int i)
{
    return ProjectTestSupport::filledImage(QSize(6, 4), QColor::fromRgb(i * 10, 0, 255 - i * 10))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Both sides are converted to one format first, so an image the stack holds in another format
// still compares equal. A single pixel is enough because shade paints every pixel the same.
QRgb pixel(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(0, 0);
}

// Every "enabled" notice, as "Undo 1" or "Redo 0", in the order posted.
class Notices {
public:
    Notices()
    {
        for (const QString& name : {kUndoEnabledNotification, kRedoEnabledNotification}) {
            NotificationCenter::defaultCenter().addObserver(name, &m_context, [this](const Notification& n) {
                // left(4) keeps the first four characters of the notification name, which the
                // tests expect to be "Undo" or "Redo". The boolean under kUndoRedoEnabledKey
                // becomes 0 or 1, giving for example "Redo 1".
                m_seen.append(n.name.left(4) + u' ' + QString::number(n.userInfo.value(QString::fromLatin1(kUndoRedoEnabledKey)).toBool()));
            });
        }
    }
    // Returns what was posted since the last call and clears the list, so each check sees only the
    // notices of the step just before it.
    QStringList take() { return std::exchange(m_seen, {}); }

private:
    QStringList m_seen;
    QObject m_context;  // last in, first out: no notice outlives the list
};

TEST(UndoRedoObject, KeepsTheLastTwentyStepsAndWalksThemExactly)
{
    UndoRedoObject stack;
    stack.setOriginImage(shade(0));
    for (int i = 1; i <= 25; ++i)
        stack.addUndoImage(shade(i));
    // With 25 changes and twenty undo steps kept, undo goes from shade(25) down through shade(24)
    // to shade(5), twenty calls in all. The twenty-first call fails because shade(4) and
    // everything older, the origin included, have been dropped.
    for (int i = 24; i >= 5; --i) {
        ASSERT_TRUE(stack.undo()) << i;
        EXPECT_EQ(pixel(stack.currentImage()), pixel(shade(i)));
    }
    EXPECT_FALSE(stack.undo());
    // Redo retraces the same twenty steps from shade(6) to shade(25), after which nothing is left
    // to redo.
    for (int i = 6; i <= 25; ++i) {
        ASSERT_TRUE(stack.redo()) << i;
        EXPECT_EQ(pixel(stack.currentImage()), pixel(shade(i)));
    }
    EXPECT_FALSE(stack.redo());
}

TEST(UndoRedoObject, AnnouncesWhatIsPossibleAfterEachChange)
{
    Notices notices;
    UndoRedoObject stack;
    // Construction alone posts both notices as disabled, and the stack starts on the
    // emptyImage.png resource.
    EXPECT_EQ(notices.take(), (QStringList{"Undo 0", "Redo 0"}));
    EXPECT_EQ(pixel(stack.currentImage()), pixel(Resources::image(QStringLiteral("emptyImage.png"))));

    // An undo that cannot happen returns false and posts nothing.
    EXPECT_FALSE(stack.undo());
    EXPECT_TRUE(notices.take().isEmpty());

    stack.addUndoImage(shade(1));
    EXPECT_EQ(notices.take(), (QStringList{"Undo 1", "Redo 0"}));
    ASSERT_TRUE(stack.undo());
    EXPECT_EQ(notices.take(), (QStringList{"Undo 0", "Redo 1"}));

    // A change after an undo ends the way forward.
    stack.addUndoImage(shade(2));
    EXPECT_EQ(notices.take(), (QStringList{"Undo 1", "Redo 0"}));
    EXPECT_FALSE(stack.canRedo());
}

TEST(UndoRedoObject, ReleasingTheSharedStackStartsAFreshOne)
{
    const std::shared_ptr<UndoRedoObject> first = UndoRedoObject::sharedObject();
    EXPECT_EQ(UndoRedoObject::sharedObject(), first);
    first->addUndoImage(shade(3));
    UndoRedoObject::releaseObject();
    EXPECT_FALSE(first->canUndo());
    EXPECT_NE(UndoRedoObject::sharedObject(), first);
}

}  // namespace
