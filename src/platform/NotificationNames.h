#pragma once

#include <QString>

// Every notification name of the application, as it is posted and observed on the default centre. Each
// entry says who posts it and who answers it; where one side is still missing, the entry names the panel or
// window that brings it.

// --- The current project and its pages ---

// The current project changed, or background editing began or ended: the editor binds the current project
// again and the project cards show which one is open. Posted by the project strip, the background manager,
// the editor and the shell.
inline const QString kCurrentDataModelUpdateNotification = QStringLiteral("CurrentDataModelUpdateNotification");
// A project's pages, name or settings changed ("ProjectName", "Page", "Type", "Undo"): posted by the editor
// and the project cards, answered by the editor and the project strip.
inline const QString kProjectDataModelDidChangeNotification = QStringLiteral("ProjectDataModelDidChangeNotification");
// An edited background was stored ("BackgroundName"): posted by the editor; the zoom navigator, which comes
// with its own panel, redraws its preview on it.
inline const QString kBackgroundFinishEditNotification = QStringLiteral("BackgroundFinishEditNotification");
// The current project's background was chosen anew: the editor reloads it. Posted by the background
// manager's library and colour choices, which come with the background manager.
inline const QString kFileManagerBackgroundUpdateNotification =
    QStringLiteral("FileManagerBackgroundUpdateNotification");
// A picture import's progress ("StateString"), posted on the import's thread: the editor's busy line.
inline const QString kLoadFrameNotification = QStringLiteral("LoadFrameNotification");
// The project list changed: the project strip reloads its cards. Posted by the shell.
inline const QString kFileManagerNeedUpdataNotification = QStringLiteral("FileManagerNeedUpdataNotification");

// --- Frame-manager page changes ---

// Pages are about to change outside the editor: the editor stores what it draws. Posted by the project
// cards (and by the frame manager once it is built).
inline const QString kPicManagerNeedUpdateNotification = QStringLiteral("PicManagerNeedUpdateNotification");
// Pages changed outside the editor ("PicManagerUpdateTypeKey" and its fields): the editor follows the page
// it showed and the project strip refreshes the current card. Posted by the frame manager, which comes with
// the frame manager's own window.
inline const QString kPicManagerDidUpdateNotification = QStringLiteral("PicManagerDidUpdateNotification");
// The editor went to a page (its number in the editor's session): the frame manager marks that page's tile.
// Posted by the editor.
inline const QString kEditorPageDidChangeNotification = QStringLiteral("EditorPageDidChangeNotification");

// --- Undo ---

// The undo or redo history became usable or empty ("enabled"): the Edit menu follows. Posted by the undo
// history.
inline const QString kUndoEnabledNotification = QStringLiteral("UndoEnabledNotification");
inline const QString kRedoEnabledNotification = QStringLiteral("RedoEnabledNotification");

// --- Windows ---

// A file could not be written and its earlier version was kept ("Path", "Failure": an AtomicFile::Failure as
// an integer, "Reason": the system's words, and "Subject" where the file is known to the person by another
// name). Posted by AtomicFile from any thread, for every writer, and kept until the shell, which tells the
// user, listens.
inline const QString kFileWriteFailedNotification = QStringLiteral("FileWriteFailedNotification");
// A change of projects was refused, and why ("Message": a sentence that names the project): the shell tells it
// in the window's line of alerts. Posted by the project list, and kept until the shell listens.
inline const QString kProjectChangeRefusedNotification = QStringLiteral("ProjectChangeRefusedNotification");
// A copy of a project was made without some of what its folder holds, which is no file or folder that can be
// copied ("Message": a sentence that names the project and each of them once): the shell tells it in the
// window's line of alerts. Posted by the project list, and kept until the shell listens.
inline const QString kProjectCopyLeftOutNotification = QStringLiteral("ProjectCopyLeftOutNotification");

// Files handed to the application from outside ("url"): posted by the document router, answered by the
// shell.
inline const QString kDocumentOpenNotification = QStringLiteral("DocumentOpenNotification");
// The editor's window zoomed: the editor fits its canvas again.
inline const QString kMainwindowDidZoomNotification = QStringLiteral("MainwindowDidZoomNotification");
// The desk or the canvas was touched, the edited layer switched: open pop-ups close. Posted by the canvas
// and the editor; the background manager's panels and the colour panel close on it once they are built.
inline const QString kDesktopBaseViewDidTouchNotification = QStringLiteral("DesktopBaseViewDidTouchNotification");
// Toggle the project strip; the shell answers with kUpdateFileManagerMenuNotification ("visable"), and the
// main window ticks its Window menu item.
inline const QString kShowFileManagerNotification = QStringLiteral("ShowFileManagerNotification");
inline const QString kUpdateFileManagerMenuNotification = QStringLiteral("UpdateFileManagerMenuNotification");
// Toggle the frame manager, and its answer with the flag it leaves behind ("visable"). The Window menu posts
// the toggle and the main window ticks its item from the answer; the shell's toggle between the two comes
// with the frame manager's window.
inline const QString kShowPicManagerNotification = QStringLiteral("ShowPicManagerNotification");
inline const QString kUpdatePicManagerMenuNotification = QStringLiteral("UpdatePicManagerMenuNotification");
// Toggle the gallery, and its answer with the flag it leaves behind ("visable"); the gallery also posts the
// answer when it closes itself. The main window ticks its Window menu item from the answer.
inline const QString kShowYoutubeManagerNotification = QStringLiteral("ShowYoutubeManagerNotification");
inline const QString kUpdateYoutubeManagerMenuNotification = QStringLiteral("UpdateYoutubeManagerMenuNotification");
// A side panel asks to be hidden (the object is the panel's window as a QWidget pointer): the window
// registry hides it. Posted by the side panels' windows (the layer panel's and the zoom navigator's) when
// they are closed.
inline const QString kWindowShouldHiddenNotification = QStringLiteral("WindowShouldHiddenNotification");
// A window asks to be shown and made key (the object as above): the registry shows it. Nothing in the
// program posts it.
inline const QString kWindowShouldShowNotification = QStringLiteral("WindowShouldShowNotification");
