#pragma once

#include "panels/PanelViewController.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QString>

class BackgroundManagerVCDataSource;
class PTDataModel;
class BackgroundManagerVCDelegate;
class QWidget;

// The background manager: a menu (new, edit, colour, library) and the library of user, built-in and
// animated backgrounds. Its menu and library are the manager's own interface, still to come. Main thread
// only.
class BackgroundManagerVC : public PanelViewController {
    Q_OBJECT

public:
    // Works on `model` (the shared model when none is given).
    explicit BackgroundManagerVC(QObject* parent = nullptr);
    BackgroundManagerVC(PTDataModel& model, QObject* parent);

    // Starts editing a new empty user background (and, with `use`, makes it the current project's), then
    // announces it with "CurrentDataModelUpdateNotification". Nothing when it cannot be made.
    void createEmptyBackgroundForUsed(bool use);
    // Starts editing the user background `name` and announces it.
    void editBackground(const QString& name);
    // 0 idle, 1 a background is being edited from the manager.
    int state() const { return m_state; }
    QString backgroundName() const { return m_backgroundName; }

    // Adds the manager's view to `superview` at `position` (y-up); nothing without a superview.
    virtual void showInView(QWidget* superview, QPointF position);
    virtual void setIsFullScreen(bool fullScreen);
    bool isFullScreen() const { return m_isFullScreen; }

    QWidget* backgroundMenuView() const { return m_backgroundMenuView; }
    QWidget* backgroundLibraryView() const { return m_backgroundLibraryView; }
    // The BackgroundType being chosen (7 is a plain colour) and the plain colour chosen.
    virtual int backgroundType() const { return m_backgroundType; }
    virtual QColor backgroundColor() const { return m_backgroundColor; }

    BackgroundManagerVCDelegate* delegate() const { return m_delegate; }
    void setDelegate(BackgroundManagerVCDelegate* delegate) { m_delegate = delegate; }
    BackgroundManagerVCDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(BackgroundManagerVCDataSource* dataSource) { m_dataSource = dataSource; }

private:
    PTDataModel& m_model;
    BackgroundManagerVCDelegate* m_delegate = nullptr;
    BackgroundManagerVCDataSource* m_dataSource = nullptr;
    QPointer<QWidget> m_backgroundMenuView;
    QPointer<QWidget> m_backgroundLibraryView;
    int m_state = 0;
    QString m_backgroundName;
    int m_backgroundType = 0;
    QColor m_backgroundColor;
    bool m_isFullScreen = false;
};
