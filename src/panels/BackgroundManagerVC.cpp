/*
 * Lets the user pick the current project's background from a pop-up menu that leads to a library
 * of three tile strips (the user's own, still, animated) or to the shared colour panel. The choice
 * lives in m_backgroundType, m_backgroundName and m_backgroundColor; reloadChoice refills it from
 * the project at construction, on a project switch and at each showInView. Selecting a tile writes
 * it to the project at once unless a background is being edited. A colour is written only when
 * removeAll closes the manager. m_state records which pop-up is up and gates the colour callbacks;
 * showInView must come before the menu's buttons.
 */
#include "panels/BackgroundManagerVC.h"

#include "model/BackgroundLibrary.h"
#include "model/ImageData.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/AddBackgroundView.h"
#include "panels/AlertView.h"
#include "panels/BackgroundManagerVCDataSource.h"
#include "panels/BackgroundManagerVCDelegate.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/PTBackgroundView.h"
#include "panels/PTColorPanelView.h"
#include "panels/PopUpCursor.h"
#include "panels/PopUpEscape.h"
#include "panels/PopUpPlacement.h"
#include "panels/ScrollVC.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"
#include "platform/SafePath.h"
#include "platform/SpecGeometry.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>

#include <utility>

namespace {

// The type a project reports for a plain colour; it is also stored in m_backgroundType once a
// colour is chosen.
constexpr int kColorType = 7;
constexpr QSize kMenuSize(200, 196);
constexpr QSize kLibrarySize(560, 480);
constexpr QSize kMenuButtonSize(168, 36);
constexpr int kStripHeight = PTBackgroundView::kHeight + 20;  // the tiles and the bar under them
// The colour panel type used on the desk; full screen asks for type 0.
constexpr int kColorPanelOnDesk = 1;
// The margin handed to PopUpCursor::keepArrow with the library's size, for each move over the
// library.
constexpr double kCursorMargin = 35;
const QColor kTitleColor(250, 240, 222);

// A menu or library button drawn with the alert's button artwork; the pressed image is the
// alternate.
ImageButton* woodButton(QWidget* parent, const char* name, const QString& title)
{
    auto* button = new ImageButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setImage(Resources::image(QStringLiteral("alert_button.png")));
    button->setAlternateImage(Resources::image(QStringLiteral("alert_button_down.png")));
    button->setTitleColor(kTitleColor);
    button->setText(title);
    return button;
}

// The backdrop takes the parent's size at the moment it is made, so both callers resize their
// pop-up first. Presses pass through it to the pop-up.
ImageView* board(QWidget* parent, const QString& image)
{
    auto* backdrop = new ImageView(parent);
    backdrop->setImage(Resources::image(image));
    backdrop->setGeometry(parent->rect());
    backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
    return backdrop;
}

}  // namespace

BackgroundManagerVC::BackgroundManagerVC(QObject* parent)
    : BackgroundManagerVC(PTDataModel::sharedModel(), parent)
{
}

BackgroundManagerVC::BackgroundManagerVC(PTDataModel& model, QObject* parent)
    : PanelViewController(tr("Background manager"), parent)
    , m_model(model)
{
    // The menu's Edit state and the tiles' selection both read this choice.
    reloadChoice();
    // A project switch brings that project's background; nothing chosen for the old one carries over.
    NotificationCenter::defaultCenter().addObserver(kCurrentDataModelUpdateNotification, this,
                                                    [this](const Notification&) { reloadChoice(); });
}

BackgroundManagerVC::~BackgroundManagerVC()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    PTColorPanelView::forgetDelegate(this);
    if (PTColorPanelView* panel = PTColorPanelView::existingColorPanel())
        panel->removeEventFilter(this);
    // The library is made without a parent and only gets one when shown. If that parent has
    // already deleted it, the pointer is null and this deletes nothing.
    delete m_backgroundLibraryView.data();
}

// An empty or unlisted name fails, so a choice read from a project that names a removed background
// is dropped.
bool BackgroundManagerVC::isKnownBackground(const QString& name) const
{
    // Names come from project files too: only the library's own, of the form its names take.
    static const QRegularExpression wellFormed(QStringLiteral("^(SS|US|SD|UD|SC|UC)[0-9A-Za-z_]+$"));
    return wellFormed.match(name).hasMatch() && SafePath::isSafeComponent(name) &&
           m_model.backgroundLibrary().backgroundsNameArray().contains(name);
}

// Building the menu also builds the library, so both exist once view() is first called. The four
// buttons stand 16 points in, at heights 16, 58, 100 and 142.
QWidget* BackgroundManagerVC::loadView()
{
    auto* menu = new QWidget;
    menu->setObjectName(QStringLiteral("backgroundMenuView"));
    // A press on a pop-up stays with it: passed on, it would touch the desk under it, which closes it.
    menu->setAttribute(Qt::WA_NoMousePropagation);
    menu->resize(kMenuSize);
    board(menu, QStringLiteral("background_menu_bg.png"));
    m_addNewMenuBtn = woodButton(menu, "addNewMenuBtn", tr("New Background"));
    m_editMenuBtn = woodButton(menu, "editMenuBtn", tr("Edit Background"));
    m_colorMenuBtn = woodButton(menu, "colorMenuBtn", tr("Plain Colour"));
    m_libraryMenuBtn = woodButton(menu, "libraryMenuBtn", tr("Background Library"));
    const QList<ImageButton*> buttons = {m_addNewMenuBtn, m_editMenuBtn, m_colorMenuBtn, m_libraryMenuBtn};
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        buttons[i]->setGeometry((kMenuSize.width() - kMenuButtonSize.width()) / 2, 16 + static_cast<int>(i) * 42,
                                kMenuButtonSize.width(), kMenuButtonSize.height());
    }
    connect(m_addNewMenuBtn, &QAbstractButton::clicked, this, [this] { createEmptyBackgroundForUsed(true); });
    connect(m_editMenuBtn, &QAbstractButton::clicked, this, [this] {
        if (m_backgroundType == BackgroundLibrary::kUserStatic && !m_backgroundName.isEmpty())
            editBackground(m_backgroundName);
    });
    connect(m_colorMenuBtn, &QAbstractButton::clicked, this, &BackgroundManagerVC::showBackgroundColorPickerView);
    connect(m_libraryMenuBtn, &QAbstractButton::clicked, this, &BackgroundManagerVC::showBackgroundLibraryView);
    // The pop-up may outlive the manager once it is parented elsewhere, hence the guarded pointer.
    PopUpEscape::add(menu, [manager = QPointer(this)] {
        if (manager)
            manager->removeAll();
    });
    buildLibraryView();
    return menu;
}

void BackgroundManagerVC::buildLibraryView()
{
    auto* library = new QWidget;
    library->setObjectName(QStringLiteral("backgroundLibraryView"));
    library->setAttribute(Qt::WA_NoMousePropagation);
    library->resize(kLibrarySize);
    board(library, QStringLiteral("background_library_bg.png"));
    PopUpEscape::add(library, [manager = QPointer(this)] {
        if (manager)
            manager->removeAll();
    });
    // Each entry points at the member that its strip's ScrollVC is stored in, so one loop fills
    // all three.
    const struct {
        QString title;
        ScrollVC** strip;
    } strips[] = {
        {tr("My Backgrounds"), &m_customScrollVC},
        {tr("Backgrounds"), &m_staticScrollVC},
        {tr("Animated Backgrounds"), &m_dynamicScrollVC},
    };
    // Each strip takes a 22-point title, the strip itself and a 6-point gap, so strip i starts at
    // 12 + i × (28 + kStripHeight).
    int y = 12;
    for (const auto& strip : strips) {
        auto* title = new QLabel(strip.title, library);
        title->setStyleSheet(QStringLiteral("color: rgb(250, 240, 222);"));
        title->setGeometry(24, y, kLibrarySize.width() - 48, 20);
        auto* host = new QWidget(library);
        host->setGeometry(20, y + 22, kLibrarySize.width() - 40, kStripHeight);
        *strip.strip = new ScrollVC(this);
        (*strip.strip)->view()->setParent(host);
        (*strip.strip)->view()->setGeometry(host->rect());
        y += 22 + kStripHeight + 6;
    }
    m_editBtn = woodButton(library, "editBtn", tr("Edit"));
    m_deleteBtn = woodButton(library, "deleteBtn", tr("Delete"));
    m_duplicateBtn = woodButton(library, "duplicateBtn", tr("Duplicate"));
    // Edit, Delete and Duplicate stand at x 20, 150 and 280, 48 points above the library's bottom.
    int x = 20;
    for (ImageButton* button : {m_editBtn, m_deleteBtn, m_duplicateBtn}) {
        button->setGeometry(x, kLibrarySize.height() - 48, 120, kMenuButtonSize.height());
        x += 130;
    }
    connect(m_editBtn, &QAbstractButton::clicked, this, [this] { editBackground(m_backgroundName); });
    connect(m_deleteBtn, &QAbstractButton::clicked, this, [this] { askToDeleteBackground(m_backgroundName); });
    connect(m_duplicateBtn, &QAbstractButton::clicked, this, [this] { duplicateBackground(m_backgroundName); });
    m_backgroundLibraryView = library;
    // This covers only the parts that exist now; tiles and the add tile are watched as they are
    // made.
    watchPointerOver(library);
}

void BackgroundManagerVC::reloadChoice()
{
    // The choice is cleared first, so with no project, or an unknown name, nothing stays selected.
    // m_colorPicked is cleared too, so a colour not yet written is dropped.
    m_backgroundType = 0;
    m_backgroundName.clear();
    m_colorPicked = false;
    const std::shared_ptr<ProjectDataModel> project = m_model.currentProjectDataModel();
    if (!project)
        return;
    if (project->backgroundType() == kColorType) {
        m_backgroundType = kColorType;
        // A colour project without a stored colour gets an invalid QColor.
        m_backgroundColor = project->curBackgroundColor().value_or(QColor());
        return;
    }
    const QString name = project->curBackgroundName().value_or(QString());
    if (isKnownBackground(name)) {
        m_backgroundType = BackgroundLibrary::backgroundTypeWithBackgroundName(name);
        m_backgroundName = name;
    }
}

void BackgroundManagerVC::createEmptyBackgroundForUsed(bool use)
{
    // An empty name means nothing was created; the menu then stays as it was.
    const QString name = m_model.backgroundLibrary().createEmptyBackground(true);
    if (name.isEmpty())
        return;
    m_state = StateMenu;
    m_backgroundType = BackgroundLibrary::kUserStatic;
    m_backgroundName = name;
    if (use) {
        if (const std::shared_ptr<ProjectDataModel> project = m_model.currentProjectDataModel()) {
            project->setCurBackgroundName(name);
            // Made to be drawn and seen: a new project keeps its background switched off until it has one.
            project->setBackgroundOpen(true);
            project->saveData();
        }
    }
    // Views are closed before the notification, so listeners that react to it find the manager's
    // pop-ups hidden.
    closeViews();
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
}

void BackgroundManagerVC::editBackground(const QString& name)
{
    // Only a known name that the library says can be edited is opened for drawing.
    if (!isKnownBackground(name) || !BackgroundLibrary::canEdit(name))
        return;
    m_state = StateMenu;
    m_model.setEditBackground(true);
    m_model.setEditBackgroundName(name);
    closeViews();
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
}

void BackgroundManagerVC::askToDeleteBackground(const QString& name)
{
    // A background open for drawing is not offered for deletion.
    if (!isKnownBackground(name) || (m_model.editBackground() && m_model.editBackgroundName() == name))
        return;
    // The alert keeps itself alive while shown, so the returned pointer need not be held. The name
    // is captured by value, so a later change of selection does not change what is deleted, and OK
    // only runs while this manager still exists.
    AlertView::alertViewWithTitle(LocalizedString(QStringLiteral("Warning")),
                                  LocalizedString(QStringLiteral("DeleteBackgroundAlert")),
                                  LocalizedString(QStringLiteral("Cancel")), LocalizedString(QStringLiteral("Delete")),
                                  this, [this, name](AlertView&) { deleteBackground(name); })
        ->showOverWindow(m_backgroundLibraryView);
}

void BackgroundManagerVC::deleteBackground(const QString& name)
{
    // Checked again because the alert may wait in line while the library or the drawing changes.
    if (!isKnownBackground(name) || (m_model.editBackground() && m_model.editBackgroundName() == name))
        return;
    if (!m_model.backgroundLibrary().deleteBackgroundWithName(name))
        return;
    // Only the first tile with that name is removed, and the widget is deleted with it.
    for (qsizetype i = 0; i < m_customItems.size(); ++i) {
        if (m_customItems[i]->backgroundName() == name) {
            delete m_customItems.takeAt(i);
            break;
        }
    }
    const std::shared_ptr<ProjectDataModel> project = m_model.currentProjectDataModel();
    // A project that showed the deleted background is left with none, and the file manager is
    // told.
    if (project && project->curBackgroundName() == name) {
        m_model.setBackground(QString(), {project});
        NotificationCenter::defaultCenter().postNotification(kFileManagerBackgroundUpdateNotification);
    }
    // The deleted tile was the selection, so the choice, the tile positions and the buttons are
    // reset together.
    m_backgroundType = 0;
    m_backgroundName.clear();
    flushPositionOfCustomBackground();
    updateEditBtnState();
}

void BackgroundManagerVC::duplicateBackground(const QString& name)
{
    if (!isKnownBackground(name))
        return;
    const QString copy = m_model.backgroundLibrary().duplicateBackgroundWithName(name);
    // The copy is appended after the last tile, just before the add tile.
    if (!copy.isEmpty())
        insertCustomBackgroundWithName(copy, static_cast<int>(m_customItems.size()));
}

void BackgroundManagerVC::createBackgroundWithImage(const QImage& picture)
{
    if (picture.isNull())
        return;
    // A null picture never reaches the library; an empty name from it means the write failed and
    // no tile is added.
    const QString name = m_model.backgroundLibrary().createBackgroundWithImage(picture, false);
    if (!name.isEmpty())
        insertCustomBackgroundWithName(name, static_cast<int>(m_customItems.size()));
}

bool BackgroundManagerVC::insertCustomBackgroundWithName(const QString& name, int index)
{
    // The add tile stands last, so its index is the highest a tile may take.
    if (index < 0 || index > m_customItems.size() || !m_customScrollVC)
        return false;
    // For example, with three tiles, index 3 places the new one after them, and flushing then
    // moves the add tile one pitch right.
    m_customItems.insert(index, makeTile(name, m_customScrollVC->contentView()));
    flushPositionOfCustomBackground();
    return true;
}

PTBackgroundView* BackgroundManagerVC::makeTile(const QString& name, QWidget* content)
{
    const QString iconPath = m_model.backgroundLibrary().backgroundIconFullPathWithBackgroundName(name);
    // A background without an icon path gets a tile with a null image.
    const QImage icon = iconPath.isEmpty() ? QImage() : ImageData::imageWithContentsOfFile(iconPath);
    auto* tile = new PTBackgroundView(name, icon, content);
    tile->setDelegate(this);
    // A tile starts selected only when both type and name match the current choice.
    tile->setSelected(tile->type() == m_backgroundType && name == m_backgroundName);
    watchPointerOver(tile);
    tile->show();
    return tile;
}

void BackgroundManagerVC::watchPointerOver(QWidget* widget)
{
    // Qt drops a move with no button held at the widget under the pointer unless that widget tracks the
    // pointer, so every part of the library tracks it and lets the manager see the move first.
    QList<QWidget*> parts = widget->findChildren<QWidget*>();
    parts.append(widget);
    for (QWidget* part : parts) {
        part->setMouseTracking(true);
        // Each call installs this filter on every part again, including parts that were already
        // watched.
        part->installEventFilter(this);
    }
}

void BackgroundManagerVC::loadStrip(ScrollVC* strip, QList<PTBackgroundView*>& items, const QStringList& names,
                                    bool withAddTile)
{
    // The tiles are made anew on each load, so deleted or added backgrounds show.
    qDeleteAll(items);
    items.clear();
    for (const QString& name : names)
        items.append(makeTile(name, strip->contentView()));
    // The add tile counts in the width here, but its position is set by
    // flushPositionOfCustomBackground.
    const qsizetype count = items.size() + (withAddTile ? 1 : 0);
    strip->setContentSize(QSizeF(static_cast<qreal>(count * kTilePitch), 0));
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->move(static_cast<int>(i) * kTilePitch, 0);
}

void BackgroundManagerVC::loadBackgroundsData()
{
    const BackgroundLibrary& library = m_model.backgroundLibrary();
    loadStrip(m_customScrollVC, m_customItems, library.backgroundsWithType(BackgroundLibrary::kUserStatic), true);
    // The add tile is made once and kept across loads; the strip's own tiles are replaced around
    // it.
    if (!m_addBackgroundView) {
        m_addBackgroundView = new AddBackgroundView(m_customScrollVC->contentView());
        m_addBackgroundView->setDelegate(this);
        watchPointerOver(m_addBackgroundView);
    }
    flushPositionOfCustomBackground();
    loadStrip(m_staticScrollVC, m_staticItems, library.backgroundsWithType(BackgroundLibrary::kSystemStatic), false);
    QStringList animated;
    // The animated strip lists system looping, user looping, system stopping, then user stopping
    // backgrounds.
    for (const int type : {BackgroundLibrary::kSystemLooping, BackgroundLibrary::kUserLooping,
                           BackgroundLibrary::kSystemStopping, BackgroundLibrary::kUserStopping})
        animated += library.backgroundsWithType(type);
    loadStrip(m_dynamicScrollVC, m_dynamicItems, animated, false);
}

void BackgroundManagerVC::flushPositionOfCustomBackground()
{
    if (!m_customScrollVC)
        return;
    // The width counts one pitch for the add tile even before that tile is made.
    m_customScrollVC->setContentSize(QSizeF(static_cast<qreal>((m_customItems.size() + 1) * kTilePitch), 0));
    for (qsizetype i = 0; i < m_customItems.size(); ++i)
        m_customItems[i]->move(static_cast<int>(i) * kTilePitch, 0);
    if (m_addBackgroundView) {
        m_addBackgroundView->move(static_cast<int>(m_customItems.size()) * kTilePitch, 0);
        m_addBackgroundView->show();
    }
}

void BackgroundManagerVC::updateEditBtnState()
{
    if (!m_editBtn)
        return;
    const bool userStatic = m_backgroundType == BackgroundLibrary::kUserStatic;
    const bool edited = m_model.editBackground() && m_model.editBackgroundName() == m_backgroundName;
    // Edit and Delete show only for a background of the user's own that is not open for drawing.
    // Duplicate also shows for a built-in still one.
    m_editBtn->setVisible(userStatic && !edited);
    m_deleteBtn->setVisible(userStatic && !edited);
    m_duplicateBtn->setVisible(userStatic || m_backgroundType == BackgroundLibrary::kSystemStatic);
}

void BackgroundManagerVC::showInView(QWidget* superview, QPointF position)
{
    if (!superview)
        return;
    // Closing first means a second call moves the menu instead of leaving two pop-ups up.
    closeViews();
    reloadChoice();
    QWidget* menu = view();
    // Only a background of the user's own can be opened for drawing.
    m_editMenuBtn->setEnabled(m_backgroundType == BackgroundLibrary::kUserStatic);
    menu->setParent(superview);
    const QRectF frame(position, QSizeF(menu->size()));
    // position is y-up in superview; it is flipped to Qt's y-down and kept inside the superview's
    // rectangle.
    menu->move(PopUpPlacement::keptInside(SpecGeometry::toQt(frame, superview->height()).toRect(), superview->rect())
                   .topLeft());
    menu->show();
    menu->raise();
    m_state = StateMenu;
    // One observer, however often the manager is shown.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // A touch on the desk closes everything through removeAll, so a picked colour is kept.
    center.removeObserver(this, kDesktopBaseViewDidTouchNotification);
    center.addObserver(kDesktopBaseViewDidTouchNotification, this, [this](const Notification&) { removeAll(); });
}

QWidget* BackgroundManagerVC::targetView(QWidget* proposed)
{
    // The data source may give another host; without one, or when it returns null, the proposed
    // host is used.
    QWidget* target = m_dataSource ? m_dataSource->backgroundManagerVCShouldShowSubview(this) : nullptr;
    return target ? target : proposed;
}

void BackgroundManagerVC::showBackgroundLibraryView()
{
    QWidget* menu = view();
    // The strips are reloaded on each opening, so they match the library on disk.
    loadBackgroundsData();
    updateEditBtnState();
    m_state = StateLibrary;
    QWidget* target = targetView(menu->parentWidget());
    if (!target)
        return;
    QWidget* library = m_backgroundLibraryView;
    // The library's current geometry, relative to whatever held it before, is turned into y-up for
    // the data source and turned back for the target.
    QRectF frame = SpecGeometry::fromQt(QRectF(library->geometry()), target->height());
    if (m_dataSource)
        frame = m_dataSource->backgroundManagerVCShouldShowLibrary(this, frame);
    library->setParent(target);
    library->move(
        PopUpPlacement::keptInside(SpecGeometry::toQt(frame, target->height()).toRect(), target->rect()).topLeft());
    library->show();
    library->raise();
    menu->hide();
}

void BackgroundManagerVC::showBackgroundColorPickerView()
{
    QWidget* menu = view();
    m_state = StateColor;
    // The colour panel is shared; this manager becomes its delegate each time it opens it.
    PTColorPanelView& panel = PTColorPanelView::sharedColorPanelWithType(m_isFullScreen ? 0 : kColorPanelOnDesk);
    panel.setDelegate(this);
    QWidget* target = targetView(menu->parentWidget());
    if (!target)
        return;
    QRectF frame = SpecGeometry::fromQt(QRectF(panel.geometry()), target->height());
    if (m_dataSource)
        frame = m_dataSource->backgroundManagerVCShouldShowColorPickerPanel(this, frame);
    panel.showInView(target, SpecGeometry::toQt(frame, target->height()).topLeft().toPoint());
    // A panel that closes on its own timer closes the manager too, and a colour picked is kept then.
    panel.removeEventFilter(this);
    // Removed before installing, so repeated openings leave a single filter.
    panel.installEventFilter(this);
    menu->hide();
}

bool BackgroundManagerVC::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* library = m_backgroundLibraryView;
    if (event->type() == QEvent::MouseMove && library && watched->isWidgetType()) {
        auto* part = static_cast<QWidget*>(watched);
        const auto* move = static_cast<QMouseEvent*>(event);
        if (part == library || library->isAncestorOf(part)) {
            // The arrow is kept while the pointer is near the library.
            PopUpCursor::keepArrow(part->mapTo(library, move->position()), QSizeF(library->size()), kCursorMargin);
            // The parts had no moves without a button before they tracked the pointer for the library.
            return move->buttons() == Qt::NoButton;
        }
    }
    if (event->type() == QEvent::Hide && watched == PTColorPanelView::existingColorPanel()) {
        // The filter goes with the first hide; the next opening installs it again.
        watched->removeEventFilter(this);
        // If the panel hides while the colour pop-up is still the current one, the manager closes
        // as well.
        if (m_state == StateColor)
            removeAll();
    }
    return PanelViewController::eventFilter(watched, event);
}

void BackgroundManagerVC::takeColor(const QColor& color)
{
    if (m_state != StateColor)
        return;
    // The colour only becomes the choice here; it is written to the project by removeAll.
    m_backgroundType = kColorType;
    m_backgroundColor = color;
    m_colorPicked = true;
    // The delegate hears every change, including those made while the colour is still being
    // dragged.
    if (m_delegate)
        m_delegate->backgroundManagerVCDidChange(this);
}

void BackgroundManagerVC::colorPanelViewValueChanging(PTColorPanelView*, const QColor& color)
{
    // The changes made while dragging are taken without closing.
    takeColor(color);
}

void BackgroundManagerVC::colorPanelViewValueChanged(PTColorPanelView*, const QColor& color)
{
    if (m_state != StateColor)
        return;
    takeColor(color);
    // The final value is taken and the manager closes, and removeAll writes it.
    removeAll();
}

void BackgroundManagerVC::removeAll()
{
    NotificationCenter::defaultCenter().removeObserver(this, kDesktopBaseViewDidTouchNotification);
    // The flag is cleared as it is read, so a later removeAll, such as the one sent when the panel
    // hides, writes nothing more.
    if (m_backgroundType == kColorType && std::exchange(m_colorPicked, false)) {
        if (const std::shared_ptr<ProjectDataModel> project = m_model.currentProjectDataModel()) {
            project->setCurBackgroundColor(m_backgroundColor);
            project->setBackgroundOpen(true);
            project->saveData();
            NotificationCenter::defaultCenter().postNotification(kFileManagerBackgroundUpdateNotification);
        }
    }
    closeViews();
}

void BackgroundManagerVC::closeViews()
{
    // Checking first avoids building the menu only to hide it.
    if (isViewLoaded())
        view()->hide();
    if (m_backgroundLibraryView)
        m_backgroundLibraryView->hide();
}

void BackgroundManagerVC::setIsFullScreen(bool fullScreen)
{
    m_isFullScreen = fullScreen;
}

bool BackgroundManagerVC::backgroundViewShouldSelect(PTBackgroundView*)
{
    return true;
}

void BackgroundManagerVC::backgroundViewDidSelect(PTBackgroundView* tile)
{
    // Selecting one tile clears the selection in all three strips.
    if (tile->selected()) {
        m_backgroundType = tile->type();
        m_backgroundName = tile->backgroundName();
        for (const QList<PTBackgroundView*>* strip : {&m_customItems, &m_staticItems, &m_dynamicItems}) {
            for (PTBackgroundView* other : *strip) {
                if (other != tile)
                    other->setSelected(false);
            }
        }
    } else {
        // A tile that was clicked off leaves no background chosen, and that empty choice is
        // applied too.
        m_backgroundType = 0;
        m_backgroundName.clear();
    }
    updateEditBtnState();
    // While a background is open for drawing, a selection only moves the buttons and leaves the
    // project alone.
    if (!m_model.editBackground())
        applyChoiceToProject();
}

void BackgroundManagerVC::applyChoiceToProject()
{
    const std::shared_ptr<ProjectDataModel> project = m_model.currentProjectDataModel();
    if (!project)
        return;
    // A background picked is shown, and the write of the project's list that names it says so: a kill right
    // after that write leaves it named and shown, not named and hidden.
    const bool wasOpen = project->isOpenOfBackground();
    if (!m_backgroundName.isEmpty())
        project->setBackgroundOpen(true);
    // An empty name removes the project's background.
    m_model.setBackground(m_backgroundName, {project});
    // A copy that could not be written (a full disk) left the project with the background it had: the tiles
    // show that one again.
    if (project->curBackgroundName().value_or(QString()) != m_backgroundName) {
        // The open flag goes back to what it was, and the tiles and buttons follow the background
        // the project still has.
        project->setBackgroundOpen(wasOpen);
        reloadChoice();
        for (const QList<PTBackgroundView*>* strip : {&m_customItems, &m_staticItems, &m_dynamicItems}) {
            for (PTBackgroundView* tile : *strip)
                tile->setSelected(tile->type() == m_backgroundType && tile->backgroundName() == m_backgroundName);
        }
        updateEditBtnState();
        return;
    }
    // Where the project already had this background, nothing above wrote its list: shown now, it is written.
    if (!m_backgroundName.isEmpty() && !wasOpen)
        project->saveData();
    NotificationCenter::defaultCenter().postNotification(kFileManagerBackgroundUpdateNotification);
}

void BackgroundManagerVC::backgroundViewDidDoubleClick(PTBackgroundView* tile)
{
    // Only a background the library allows to be edited opens for drawing on a double click.
    if (BackgroundLibrary::canEdit(tile->backgroundName()))
        editBackground(tile->backgroundName());
}

void BackgroundManagerVC::addBackgroundViewDidAdd(AddBackgroundView*, const QImage& picture)
{
    // Each picture from the add tile becomes a new background of the user's own, added after the
    // last tile.
    createBackgroundWithImage(picture);
}
