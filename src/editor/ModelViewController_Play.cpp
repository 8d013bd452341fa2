// ModelViewController: playback from the desk, and the player's answers.

#include "editor/ModelViewController.h"

#include "editor/PageMath.h"
#include "media/PTPlayView.h"
#include "model/PTDataModel.h"
#include "panels/ImageButton.h"
#include "panels/PTMenuUpdate.h"
#include "platform/LocalizedString.h"

#include <QLabel>

void ModelViewController::playPressed(bool reverse)
{
    // A background being edited has no pages to play.
    if (m_state == EditorStateBackground)
        return;
    PTPlayView* player = m_outlets.playView;
    if (player->isPlaying() && player->isReserve() == reverse) {
        player->stop();
        return;
    }
    if (!m_prjModel)
        return;
    // The player reads the page files, so its reads wait for the last stroke to be on disk; the window does not.
    player->praperToPlay(m_cuPage, m_session.isCircle(), m_store.idleWait());
    // The mode change in the player's first answer titles the menus by the direction, which the player
    // itself takes only after that answer.
    player->setIsReserve(reverse);
    player->play(reverse);
}

void ModelViewController::loopPressed()
{
    const bool loop = m_outlets.loopBtn->isChecked();
    m_session.setIsCircle(loop);
    m_outlets.playView->setIsCircle(loop);
    PTMenuUpdate::updateLoop(loop);
}

bool ModelViewController::playViewshouldPlay(PTPlayView*)
{
    setState(EditorStatePlaying);
    return true;
}

void ModelViewController::playViewDidPlay(PTPlayView*)
{
    showAlertWithTitle(QStringLiteral("Play"));
}

bool ModelViewController::playViewshouldPlay(PTPlayView*, qint64)
{
    return true;
}

void ModelViewController::playViewDidPlay(PTPlayView*, qint64 page)
{
    m_outlets.pageMark->setText(PageMath::pageMarkText(page, m_toPage));
}

void ModelViewController::playViewDidStop(PTPlayView* view)
{
    gotoPage(view->cuPage());
    setState(m_dataModel.editBackground() ? EditorStateBackground : EditorStateEditing);
    // The mode enables undo and redo whatever the history holds; the buttons offer only what it can do.
    refreshUndoButtons();
    (view->isReserve() ? m_outlets.reseveBtn : m_outlets.playBtn)->setChecked(false);
    showAlertWithTitle(LocalizedString(QStringLiteral("Stop")));
}
