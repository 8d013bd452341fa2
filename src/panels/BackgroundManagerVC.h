#pragma once

#include "panels/AddBackgroundViewDelegate.h"
#include "panels/PTBackgroundViewDelegate.h"
#include "panels/PTColorPanelViewDelegate.h"
#include "panels/PanelViewController.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>

class AddBackgroundView;
class BackgroundManagerVCDataSource;
class BackgroundManagerVCDelegate;
class ImageButton;
class PTBackgroundView;
class PTDataModel;
class ScrollVC;
class QWidget;

// The background manager: a menu (a new background to draw, edit the chosen one of the user's own, a plain
// colour, the library) and the library: strips of the user's backgrounds with an add tile, the built-in
// ones and the animated ones, with edit, delete and duplicate for the chosen tile. A chosen tile goes into
// the current project at once (outside background editing) and is announced; a colour is previewed through
// the delegate while it is worked and stored in the project when the manager closes, only when it was picked
// while the manager was shown. The choice is read again from the current project at every show and every
// project switch. Only backgrounds the library lists, with well-formed names, are edited or deleted, and the
// one being edited is never deleted. Escape closes the menu or the library as a press on the desk does.
// Main thread only.
class BackgroundManagerVC : public PanelViewController,
                            public PTBackgroundViewDelegate,
                            public AddBackgroundViewDelegate,
                            public PTColorPanelViewDelegate {
    Q_OBJECT

public:
    enum State { StateIdle = 0, StateMenu = 1, StateColor = 2, StateLibrary = 3 };
    static constexpr int kTilePitch = 130;

    // Works on `model` (the shared model when none is given).
    explicit BackgroundManagerVC(QObject* parent = nullptr);
    BackgroundManagerVC(PTDataModel& model, QObject* parent);
    ~BackgroundManagerVC() override;

    // Whether `name` is a well-formed background name that the library lists.
    bool isKnownBackground(const QString& name) const;

    // Starts editing a new empty user background (and, with `use`, makes it the current project's), then
    // announces it with "CurrentDataModelUpdateNotification". Nothing when it cannot be made.
    void createEmptyBackgroundForUsed(bool use);
    // Starts editing the user background `name` and announces it; nothing for a name the library does not
    // list as one of the user's own.
    void editBackground(const QString& name);
    // Asks before deleting one of the user's backgrounds: a drawing of the user's own goes for good.
    void askToDeleteBackground(const QString& name);
    // Deletes one of the user's backgrounds (never the one being edited); the current project loses it when
    // it used it. The choice is cleared.
    void deleteBackground(const QString& name);
    // An editable copy of a built-in or user background, placed before the add tile.
    void duplicateBackground(const QString& name);
    // A new user background of the picture, placed before the add tile.
    void createBackgroundWithImage(const QImage& picture);
    // A tile for `name` at `index` of the user strip (below the add tile's index); false otherwise.
    bool insertCustomBackgroundWithName(const QString& name, int index);

    // Shows the menu in `superview` at `position` (y-up), closing a library or colour panel still open;
    // nothing without a superview.
    virtual void showInView(QWidget* superview, QPointF position);
    void showBackgroundLibraryView();
    void showBackgroundColorPickerView();
    // Closes everything, storing a colour picked in this showing in the current project.
    void removeAll();
    virtual void setIsFullScreen(bool fullScreen);
    bool isFullScreen() const { return m_isFullScreen; }

    int state() const { return m_state; }
    // The BackgroundType chosen (0 none, 7 a plain colour), the library background's name, the colour.
    int backgroundType() const { return m_backgroundType; }
    QString backgroundName() const { return m_backgroundName; }
    QColor backgroundColor() const { return m_backgroundColor; }

    QWidget* backgroundMenuView() { return view(); }
    QWidget* backgroundLibraryView() const { return m_backgroundLibraryView; }
    ImageButton* addNewMenuBtn() const { return m_addNewMenuBtn; }
    ImageButton* editMenuBtn() const { return m_editMenuBtn; }
    ImageButton* colorMenuBtn() const { return m_colorMenuBtn; }
    ImageButton* libraryMenuBtn() const { return m_libraryMenuBtn; }
    ImageButton* editBtn() const { return m_editBtn; }
    ImageButton* deleteBtn() const { return m_deleteBtn; }
    ImageButton* duplicateBtn() const { return m_duplicateBtn; }
    ScrollVC* customScrollVC() const { return m_customScrollVC; }
    ScrollVC* staticScrollVC() const { return m_staticScrollVC; }
    ScrollVC* dynamicScrollVC() const { return m_dynamicScrollVC; }
    // The user strip's tiles; the add tile follows them.
    const QList<PTBackgroundView*>& customItems() const { return m_customItems; }
    const QList<PTBackgroundView*>& staticItems() const { return m_staticItems; }
    const QList<PTBackgroundView*>& dynamicItems() const { return m_dynamicItems; }
    AddBackgroundView* addBackgroundView() const { return m_addBackgroundView; }

    BackgroundManagerVCDelegate* delegate() const { return m_delegate; }
    void setDelegate(BackgroundManagerVCDelegate* delegate) { m_delegate = delegate; }
    BackgroundManagerVCDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(BackgroundManagerVCDataSource* dataSource) { m_dataSource = dataSource; }

    bool backgroundViewShouldSelect(PTBackgroundView* tile) override;
    void backgroundViewDidSelect(PTBackgroundView* tile) override;
    void backgroundViewDidDoubleClick(PTBackgroundView* tile) override;
    void addBackgroundViewDidAdd(AddBackgroundView* tile, const QImage& picture) override;
    void colorPanelViewValueChanging(PTColorPanelView* panel, const QColor& color) override;
    void colorPanelViewValueChanged(PTColorPanelView* panel, const QColor& color) override;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The current project's background, when it is a colour or a background the library lists.
    void reloadChoice();
    void buildLibraryView();
    void loadBackgroundsData();
    // Rebuilds one strip from the library's names.
    void loadStrip(ScrollVC* strip, QList<PTBackgroundView*>& items, const QStringList& names, bool withAddTile);
    PTBackgroundView* makeTile(const QString& name, QWidget* content);
    // The pointer over `widget` and its parts keeps the arrow, as over the rest of the library.
    void watchPointerOver(QWidget* widget);
    void flushPositionOfCustomBackground();
    void updateEditBtnState();
    // Takes the chosen tile's name into the current project and announces it.
    void applyChoiceToProject();
    void takeColor(const QColor& color);
    void closeViews();
    // Where the library and the colour panel go: the data source's view, or the menu's.
    QWidget* targetView(QWidget* proposed);

    PTDataModel& m_model;
    BackgroundManagerVCDelegate* m_delegate = nullptr;
    BackgroundManagerVCDataSource* m_dataSource = nullptr;
    ImageButton* m_addNewMenuBtn = nullptr;
    ImageButton* m_editMenuBtn = nullptr;
    ImageButton* m_colorMenuBtn = nullptr;
    ImageButton* m_libraryMenuBtn = nullptr;
    QPointer<QWidget> m_backgroundLibraryView;
    ImageButton* m_editBtn = nullptr;
    ImageButton* m_deleteBtn = nullptr;
    ImageButton* m_duplicateBtn = nullptr;
    ScrollVC* m_customScrollVC = nullptr;
    ScrollVC* m_staticScrollVC = nullptr;
    ScrollVC* m_dynamicScrollVC = nullptr;
    QList<PTBackgroundView*> m_customItems;
    QList<PTBackgroundView*> m_staticItems;
    QList<PTBackgroundView*> m_dynamicItems;
    AddBackgroundView* m_addBackgroundView = nullptr;
    int m_state = StateIdle;
    int m_backgroundType = 0;
    QString m_backgroundName;
    QColor m_backgroundColor;
    // A colour was picked since the manager was last shown.
    bool m_colorPicked = false;
    bool m_isFullScreen = false;
};
