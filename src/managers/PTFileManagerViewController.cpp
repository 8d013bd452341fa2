#include "managers/PTFileManagerViewController.h"

#include "canvas/PressHold.h"
#include "managers/ItemView.h"
#include "managers/PTCarousel.h"
#include "managers/PTProjectView.h"
#include "managers/ProjectCardLayout.h"
#include "managers/ProjectListLayout.h"
#include "managers/ProjectRowMatch.h"
#include "managers/ProjectSaver.h"
#include "managers/VerticalTitleView.h"
#include "model/PTDataModel.h"
#include "model/ImageData.h"
#include "model/ProjectDataModel.h"
#include "panels/ActivityView.h"
#include "panels/ElidedLabel.h"
#include "panels/PopUpEscape.h"
#include "panels/ScrollVC.h"
#include "platform/LocalizedString.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The window's width, of which the strip at its right edge stays on screen when it slides aside.
constexpr int kWindowWidth = 243;
constexpr int kStripWidth = 25;
constexpr int kCommandHeight = 76;
constexpr int kTitleHeight = 40;
// The carousel leaves this much of its area free at the bottom.
constexpr int kCarouselBottom = 20;
constexpr int kSlideMs = 250;
// At most this many projects are chosen for one combine; each shows as a square tile.
constexpr qsizetype kMaxCombined = 4;
constexpr int kTileSize = 40;
constexpr int kCombineMargin = 4;
// The busy indicator shows this long before a long command blocks the window.
constexpr double kCommandDelay = 0.1;

}  // namespace

PTFileManagerViewController::PTFileManagerViewController(PTDataModel& dataModel, QObject* parent)
    : QObject(parent), m_dataModel(dataModel)
{
    buildView();
    m_autoScroll.setInterval(ProjectListLayout::kAutoScrollInterval);
    connect(&m_autoScroll, &QTimer::timeout, this, &PTFileManagerViewController::autoScrollStep);
    NotificationCenter::defaultCenter().addObserver(
        kProjectDataModelDidChangeNotification, this,
        [this](const Notification& n) {
            projectDataModelDidEdit(n.userInfo.value(QStringLiteral("Page")).toInt(),
                                    n.userInfo.value(QStringLiteral("ProjectName")).toString(),
                                    n.userInfo.value(QStringLiteral("Type")).toString());
        });
    // Whoever changes the current project, the opened card follows it.
    NotificationCenter::defaultCenter().addObserver(kCurrentDataModelUpdateNotification, this,
                                                    [this](const Notification&) { markCurrentProject(); });
    NotificationCenter::defaultCenter().addObserver(
        kBackgroundFinishEditNotification, this, [this](const Notification& n) {
            backgroundDidFinishEdit(n.userInfo.value(QStringLiteral("BackgroundName")).toString());
        });
}

PTFileManagerViewController::~PTFileManagerViewController()
{
    // Gone with its window: the cards and the carousel went with it.
    if (!m_view)
        return;
    // The view may live on in its window; no card in it, on screen or kept by the carousel for reuse, may
    // call back into this controller.
    for (PTProjectView* card : m_view->findChildren<PTProjectView*>())
        card->setDelegate(nullptr);
    m_carouselView->setDelegate(nullptr);
    m_carouselView->setDataSource(nullptr);
    if (!m_view->parent())
        delete m_view;
}

void PTFileManagerViewController::buildView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("PTFileManagerView"));
    m_view->setAutoFillBackground(true);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Window, QColor(232, 226, 214));
    m_view->setPalette(palette);
    m_view->installEventFilter(this);

    m_editBtnsView = new QWidget(m_view);
    auto* buttons = new QGridLayout(m_editBtnsView);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->setSpacing(2);
    const auto commandButton = [this](QWidget* parent, const char* key) {
        auto* button = new QPushButton(LocalizedString(QString::fromLatin1(key)), parent);
        connect(button, &QPushButton::clicked, this, [this, button] { filePressed(button); });
        return button;
    };
    m_addFileBtn = commandButton(m_editBtnsView, "New");
    m_dupFileBtn = commandButton(m_editBtnsView, "Duplicate");
    m_cobStateBtn = commandButton(m_editBtnsView, "Combine");
    m_saveFileBtn = commandButton(m_editBtnsView, "SaveAs");
    m_renameFileBtn = commandButton(m_editBtnsView, "Rename");
    // The switch reports its state, not a press.
    m_typeChangeButton = new QPushButton(LocalizedString(QStringLiteral("List")), m_editBtnsView);
    m_typeChangeButton->setCheckable(true);
    m_typeChangeButton->setChecked(true);
    connect(m_typeChangeButton, &QPushButton::toggled, this, [this] { filePressed(m_typeChangeButton); });
    QPushButton* const grid[2][3] = {{m_addFileBtn, m_dupFileBtn, m_cobStateBtn},
                                     {m_saveFileBtn, m_renameFileBtn, m_typeChangeButton}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            buttons->addWidget(grid[row][column], row, column);
    }
    buildCombineView();

    m_projectContextView = new QWidget(m_view);
    m_projectScrollVC = new ScrollVC(this);
    m_projectScrollVC->view()->setParent(m_projectContextView);
    // Scrolled or resized, the list has other cards in sight.
    m_projectScrollVC->contentView()->installEventFilter(this);
    m_projectScrollVC->boundsView()->installEventFilter(this);
    m_cardShelf = new QWidget(m_projectContextView);
    m_cardShelf->hide();
    m_sight.setHolders(m_projectScrollVC->contentView(), m_cardShelf);

    m_carouselView = new PTCarousel(m_projectContextView);
    m_carouselView->setItemSize(QSizeF(ProjectCardLayout::kListWidth, ProjectCardLayout::kCarouselHeight));
    m_carouselView->setDelegate(this);
    m_carouselView->setDataSource(this);
    m_carouselView->hide();

    m_titleView = new QWidget(m_view);
    auto* titles = new QVBoxLayout(m_titleView);
    titles->setContentsMargins(8, 2, 8, 2);
    titles->setSpacing(0);
    // A long name is drawn a little smaller, then shortened with an ellipsis; the tool tip holds it whole.
    auto* title = new ElidedLabel(m_titleView);
    title->setMinimumPixelSize(11);
    m_projectTitleTF = title;
    QFont titleFont = m_projectTitleTF->font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    m_projectTitleTF->setFont(titleFont);
    m_projectFramesTF = new QLabel(m_titleView);
    titles->addWidget(m_projectTitleTF);
    titles->addWidget(m_projectFramesTF);
    m_titleView->hide();

    m_fullTitleItem = new VerticalTitleView(m_view);
    m_fullTitleItem->setTitle(LocalizedString(QStringLiteral("Projects")));

    m_view->resize(kWindowWidth, 600);
    layoutView();
}

void PTFileManagerViewController::buildCombineView()
{
    m_cobView = new QWidget(m_view);
    m_combineScrollVC = new ScrollVC(this);
    m_combineScrollVC->view()->setParent(m_cobView);
    m_cobFileBtn = new QPushButton(LocalizedString(QStringLiteral("Combine")), m_cobView);
    m_cobCancelBtn = new QPushButton(LocalizedString(QStringLiteral("Cancel")), m_cobView);
    for (QPushButton* button : {m_cobFileBtn, m_cobCancelBtn})
        connect(button, &QPushButton::clicked, this, [this, button] { filePressed(button); });
    m_cobView->hide();
    // Escape leaves combine mode as its Cancel does.
    PopUpEscape::add(m_cobView, [this] { filePressed(m_cobCancelBtn); });
}

void PTFileManagerViewController::layoutView()
{
    const int w = std::max(0, m_view->width() - kStripWidth);
    const int h = m_view->height();
    m_fullTitleItem->setGeometry(w, 0, kStripWidth, h);
    m_editBtnsView->setGeometry(0, 0, w, kCommandHeight);
    m_cobView->setGeometry(0, 0, w, kCommandHeight);
    // Four tiles side by side, the two commands in a row under them.
    m_combineScrollVC->view()->setGeometry(kCombineMargin, kCombineMargin, kMaxCombined * kTileSize, kTileSize);
    const int buttonsY = 2 * kCombineMargin + kTileSize;
    const int buttonWidth = std::max(0, (w - 3 * kCombineMargin) / 2);
    const int buttonHeight = std::max(0, kCommandHeight - buttonsY - kCombineMargin);
    m_cobFileBtn->setGeometry(kCombineMargin, buttonsY, buttonWidth, buttonHeight);
    m_cobCancelBtn->setGeometry(2 * kCombineMargin + buttonWidth, buttonsY, buttonWidth, buttonHeight);
    updateCombineViews();
    m_titleView->setGeometry(0, kCommandHeight, w, kTitleHeight);
    m_projectContextView->setGeometry(0, kCommandHeight, w, std::max(0, h - kCommandHeight));
    const QRect context = m_projectContextView->rect();
    m_projectScrollVC->view()->setGeometry(context);
    // Below the title it shares the context with, and clear of the context's bottom edge.
    m_carouselView->setGeometry(0, kTitleHeight, context.width(),
                                std::max(0, context.height() - kTitleHeight - kCarouselBottom));
    updateProjectsView();
}

bool PTFileManagerViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (m_projectScrollVC && (watched == m_projectScrollVC->contentView() || watched == m_projectScrollVC->boundsView())) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            loadCardsInSight();
        return false;
    }
    if (watched == m_view) {
        if (event->type() == QEvent::Resize)
            layoutView();
        else if (event->type() == QEvent::Show)
            loadView();
    }
    return QObject::eventFilter(watched, event);
}

void PTFileManagerViewController::loadView()
{
    if (!m_observing) {
        m_observing = true;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.addObserver(kFileManagerNeedUpdataNotification, this,
                           [this](const Notification&) { reloadData(); });
        center.addObserver(kPicManagerDidUpdateNotification, this,
                           [this](const Notification&) { picManagerNeedUpdate(); });
    }
    if (!m_projectArray.isEmpty())
        return;
    {
        // The content grows under the list from its foot: the cards there are not the ones that will show.
        const QScopedValueRollback holding(m_holdCardParts, true);
        m_rowModels = rowsOf(m_dataModel.projectModelArray());
        m_projectArray = QList<PTProjectView*>(m_rowModels.size(), nullptr);
        updateProjectsView();
        // The list opens where its scroll value says.
        m_projectScrollVC->setScrollValue(m_scrollValue);
    }
    loadCardsInSight();
    reloadPreData();
    showTitleOf(opendProjectView());
}

PTProjectView* PTFileManagerViewController::makeCard(const std::shared_ptr<ProjectDataModel>& model, int type)
{
    // A list card waits on the shelf until it comes into sight (ProjectListSight); the carousel adopts and shows
    // its own cards.
    auto* card = new PTProjectView(m_dataModel, model, type, type == 0 ? m_cardShelf : nullptr);
    card->setDelegate(this);
    if (type == 0)
        card->hide();
    // The carousel makes only the few cards it shows; the list makes one per project and gives parts to
    // those in sight, and shows them.
    if (type != 0)
        card->loadParts();
    return card;
}

QList<const void*> PTFileManagerViewController::rowsOf(const QList<std::shared_ptr<ProjectDataModel>>& models)
{
    QList<const void*> rows;
    rows.reserve(models.size());
    for (const std::shared_ptr<ProjectDataModel>& model : models)
        rows.append(model.get());
    return rows;
}

std::shared_ptr<ProjectDataModel> PTFileManagerViewController::modelOfRow(qsizetype row) const
{
    const void* const shown = m_rowModels.value(row);
    if (!shown)
        return nullptr;
    // The model's rows are the list's but for a moment after a change, until the reload that follows it.
    if (std::shared_ptr<ProjectDataModel> model = m_dataModel.projectDataModelWithIndex(row); model.get() == shown)
        return model;
    for (const std::shared_ptr<ProjectDataModel>& model : m_dataModel.projectModelArray()) {
        if (model.get() == shown)
            return model;
    }
    return nullptr;
}

PTProjectView* PTFileManagerViewController::cardOfRow(qsizetype row)
{
    if (row < 0 || row >= m_projectArray.size())
        return nullptr;
    if (PTProjectView* card = m_projectArray[row])
        return card;
    const std::shared_ptr<ProjectDataModel> model = modelOfRow(row);
    PTProjectView* card = nullptr;
    while (!card && !m_spareCards.isEmpty())
        card = m_spareCards.takeLast();
    if (card)
        card->setModel(model);
    else
        card = makeCard(model, 0);
    card->setSelected(isChosen(model));
    placeCard(card, row, m_pvContentSize.height());
    m_projectArray[row] = card;
    return card;
}

void PTFileManagerViewController::releaseCard(PTProjectView* card)
{
    if (!card || m_spareCards.contains(card))
        return;
    if (const qsizetype row = m_projectArray.indexOf(card); row >= 0)
        m_projectArray[row] = nullptr;
    if (m_openedCard == card)
        m_openedCard = nullptr;
    if (m_movingCard == card) {
        m_movingCard = nullptr;
        m_autoScroll.stop();
    }
    // A press held on the card ends here, not on the project it shows next; its drag, if any, has no row to go
    // back to, and the list is being laid out already.
    card->setDelegate(nullptr);
    PressHold::takeWithin(card);
    card->setDelegate(this);
    card->setModel(nullptr);
    card->unloadParts();
    card->setSelected(false);
    card->setOpened(false);
    if (card->parentWidget() != m_cardShelf)
        card->setParent(m_cardShelf);
    card->hide();
    if (m_spareCards.size() < kSpareCards)
        m_spareCards.append(card);
    else
        card->deleteLater();  // it may be the card whose own event brought the change
}

void PTFileManagerViewController::loadCardsInSight()
{
    const QWidget* content = m_projectScrollVC->contentView();
    const QWidget* bounds = m_projectScrollVC->boundsView();
    if (m_holdCardParts || !content || !bounds)
        return;
    const std::pair<qsizetype, qsizetype> inSight =
        ProjectListLayout::rowsInSight(-content->y(), bounds->height(), m_projectArray.size());
    for (qsizetype row = inSight.first; row < inSight.second; ++row)
        cardOfRow(row);
    placeCardsInRows(inSight);
    // A card the list left behind leaves its row, but for the opened one, which the commands act on.
    for (PTProjectView* card : m_sight.update(m_projectArray, inSight, m_movingCard)) {
        if (card != m_openedCard && m_projectArray.contains(card))
            releaseCard(card);
    }
}

void PTFileManagerViewController::placeCardsInRows(std::pair<qsizetype, qsizetype> rows)
{
    // While a card is dragged the others leave its drop row free; the dragged card follows the pointer.
    const qsizetype own = m_movingCard && m_freeRow >= 0 ? m_projectArray.indexOf(m_movingCard.data()) : -1;
    const double contentHeight = m_pvContentSize.height();
    for (qsizetype row = rows.first; row < rows.second && row < m_projectArray.size(); ++row) {
        if (const qsizetype card = ProjectListLayout::cardInRow(row, m_freeRow, own); card >= 0)
            placeCard(cardOfRow(card), row, contentHeight);
    }
}

// --- Reloading ---

void PTFileManagerViewController::reloadData()
{
    reloadListData();
    reloadPreData();
}

void PTFileManagerViewController::reloadListData()
{
    for (PTProjectView* card : m_sight.cardsWithParts()) {
        if (card->isPlaying())
            card->stop();
    }
    // Each project keeps its card: only the rows that changed are touched, however long the list, and no card
    // is looked at but theirs. A row added gets a card once it comes into sight.
    const QList<const void*> rowModels = rowsOf(m_dataModel.projectModelArray());
    const QList<qsizetype> kept = ProjectRowMatch::keptRows(m_rowModels, rowModels);
    QList<bool> taken(m_projectArray.size(), false);
    QList<PTProjectView*> cards;
    cards.reserve(rowModels.size());
    for (const qsizetype row : kept) {
        cards.append(row >= 0 ? m_projectArray[row] : nullptr);
        if (row >= 0)
            taken[row] = true;
    }
    QList<PTProjectView*> going;
    for (qsizetype row = 0; row < m_projectArray.size(); ++row) {
        if (!taken[row] && m_projectArray[row])
            going.append(m_projectArray[row]);
    }
    m_projectArray = cards;
    m_rowModels = rowModels;
    for (PTProjectView* card : std::as_const(going))
        releaseCard(card);
    updateProjectsView();
    markCurrentProject();
}

void PTFileManagerViewController::reloadPreData()
{
    for (QWidget* item : m_carouselView->visibleItemViews()) {
        if (auto* card = qobject_cast<PTProjectView*>(item); card && card->isPlaying())
            card->stop();
    }
    m_carouselView->reloadData();
    const PTProjectView* opened = opendProjectView();
    m_carouselView->scrollToItemAtIndex(opened ? static_cast<int>(m_projectArray.indexOf(opened)) : 0, false);
    markCurrentProject();
}

void PTFileManagerViewController::updateProjectsView()
{
    // Laid out whole, the list leaves no row free: a card dragged meanwhile has its own row.
    m_freeRow = -1;
    updateScrollViewContentSizeWithCount(m_projectArray.size());
    openListCard(cardOfRow(currentRow()));
    // Only the cards in sight are put in their rows (the others as they come into sight): a hidden card moved
    // still has its move told to it and to every filter of the program's events once its window paints, and a
    // row added or removed near the top of thousands would move them all.
    loadCardsInSight();
}

void PTFileManagerViewController::placeCard(PTProjectView* card, qsizetype row, double contentHeight)
{
    const QRectF yUp = ProjectListLayout::rowFrame(row, contentHeight);
    // Thousands of cards: only those whose row changed move.
    if (const QRect frame = SpecGeometry::toQt(yUp, contentHeight).toRect(); card->geometry() != frame)
        card->setGeometry(frame);
}

void PTFileManagerViewController::updateScrollViewContentSizeWithCount(qsizetype count)
{
    const QSizeF size = ProjectListLayout::contentSize(count, m_projectScrollVC->view()->width(),
                                                       m_projectScrollVC->boundsView()->height());
    // The cards in sight stay where they were: the container keeps its offset from the content's foot, which a
    // row added or removed moves.
    const int top = -m_projectScrollVC->contentView()->y();
    m_pvContentSize = size;
    m_projectScrollVC->setContentSize(m_pvContentSize);
    if (const int moved = -m_projectScrollVC->contentView()->y() - top; moved != 0)
        m_projectScrollVC->setContentOffset(QPointF(0, -m_projectScrollVC->contentOffset().y() + moved));
}

void PTFileManagerViewController::showTitleOf(const PTProjectView* card)
{
    if (!card)
        return;
    const std::shared_ptr<ProjectDataModel> model = card->model();
    m_projectTitleTF->setText(model ? model->curProjectName() : QString());
    m_projectFramesTF->setText(PTProjectView::framesText(model));
}

void PTFileManagerViewController::markCurrentProject()
{
    const std::shared_ptr<ProjectDataModel> current = m_dataModel.currentProjectDataModel();
    PTProjectView* listed = cardOfRow(currentRow());
    openListCard(listed);
    for (QWidget* item : m_carouselView->visibleItemViews()) {
        if (auto* card = qobject_cast<PTProjectView*>(item))
            card->setOpened(card->model() && card->model() == current);
    }
    showTitleOf(listed);
}

void PTFileManagerViewController::setPvType(int type)
{
    m_pvType = type;
    m_projectScrollVC->view()->setVisible(type == 0);
    m_carouselView->setVisible(type == 1);
    m_titleView->setVisible(type == 1);
    {
        const QSignalBlocker quiet(m_typeChangeButton);
        m_typeChangeButton->setChecked(type == 0);
    }
    if (PTProjectView* opened = opendProjectView())
        projectViewDidOpen(opened);
    if (auto* card = qobject_cast<PTProjectView*>(m_carouselView->currentItemView()))
        card->setOpened(true);
}

// --- Queries ---

qsizetype PTFileManagerViewController::currentRow() const
{
    const PTDataModel::CurrentProject current = m_dataModel.currentProject();
    if (!current.model)
        return -1;
    // The list shows the model's rows but for a moment after a change, until the reload that follows it.
    const qsizetype row = current.index;
    if (row >= 0 && row < m_rowModels.size() && m_rowModels[row] == current.model.get())
        return row;
    return m_rowModels.indexOf(current.model.get());
}

PTProjectView* PTFileManagerViewController::curProjectView() const
{
    return m_projectArray.value(currentRow());
}

PTProjectView* PTFileManagerViewController::opendProjectView() const
{
    return m_openedCard && m_openedCard->opened() && m_projectArray.contains(m_openedCard.data()) ? m_openedCard.data()
                                                                                                 : nullptr;
}

void PTFileManagerViewController::openListCard(PTProjectView* card)
{
    if (PTProjectView* before = m_openedCard; before && before != card) {
        before->setOpened(false);
        // Kept for being opened alone: out of sight, it leaves its row.
        if (!before->partsLoaded() && m_projectArray.contains(before))
            releaseCard(before);
    }
    m_openedCard = card;
    if (card)
        card->setOpened(true);
}

QString PTFileManagerViewController::openedProject() const
{
    const PTProjectView* card = opendProjectView();
    return card && card->model() ? card->model()->curProjectName() : QString();
}

QList<PTProjectView*> PTFileManagerViewController::selectedProjectViews() const
{
    QList<PTProjectView*> cards;
    for (const std::shared_ptr<ProjectDataModel>& model : selectedProjectDataModels()) {
        if (PTProjectView* card = m_projectArray.value(m_rowModels.indexOf(model.get())))
            cards.append(card);
    }
    return cards;
}

QList<std::shared_ptr<ProjectDataModel>> PTFileManagerViewController::selectedProjectDataModels() const
{
    // In the list's order; a project no longer listed is chosen no more.
    QList<std::pair<qsizetype, std::shared_ptr<ProjectDataModel>>> listed;
    for (const std::shared_ptr<ProjectDataModel>& model : m_chosen) {
        if (const qsizetype row = m_rowModels.indexOf(model.get()); row >= 0)
            listed.append({row, model});
    }
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<std::shared_ptr<ProjectDataModel>> models;
    for (const auto& [row, model] : listed)
        models.append(model);
    return models;
}

void PTFileManagerViewController::setChosen(const std::shared_ptr<ProjectDataModel>& model, bool chosen)
{
    if (!model)
        return;
    m_chosen.removeAll(model);
    if (chosen)
        m_chosen.append(model);
    if (PTProjectView* card = m_projectArray.value(m_rowModels.indexOf(model.get())))
        card->setSelected(chosen);
}

QStringList PTFileManagerViewController::selectedProjects() const
{
    QStringList names;
    for (const std::shared_ptr<ProjectDataModel>& model : selectedProjectDataModels())
        names.append(model->curProjectName());
    return names;
}

// --- Window geometry ---

void PTFileManagerViewController::updateWindowWithFrame(const QRectF& frame, const QRectF& projectViewFrame,
                                                        bool animated)
{
    QWidget* window = m_view->window();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    const auto placeWindow = [&] {
        if (window == m_view.data())
            return;
        const QRect target = SpecGeometry::toQt(frame, area.height()).translated(area.topLeft()).toRect();
        if (m_slide)
            m_slide->stop();
        if (!animated || !window->isVisible()) {
            window->setGeometry(target);
            return;
        }
        m_slide = new QPropertyAnimation(window, "geometry", window);
        m_slide->setDuration(kSlideMs);
        m_slide->setEndValue(target);
        m_slide->start(QAbstractAnimation::DeleteWhenStopped);
    };
    if (projectViewFrame.isNull()) {
        placeWindow();
        m_projectScrollVC->view()->setGeometry(m_projectContextView->rect());
        updateProjectsView();
        return;
    }
    {
        const QScopedValueRollback holding(m_holdCardParts, true);
        m_projectScrollVC->view()->setGeometry(
            SpecGeometry::toQt(projectViewFrame, m_projectContextView->height()).toRect());
        updateProjectsView();
        m_projectScrollVC->setScrollValue(m_scrollValue);
    }
    loadCardsInSight();
    placeWindow();
}

void PTFileManagerViewController::setIsFullScreen(bool fullScreen)
{
    m_isFullScreen = fullScreen;
    m_fullTitleItem->show();
}

// --- Commands ---

void PTFileManagerViewController::filePressed(const QObject* sender)
{
    if (sender == m_addFileBtn) {
        newProject();
    } else if (sender == m_saveFileBtn) {
        if (const PTProjectView* card = opendProjectView(); card && card->model() && m_saver)
            m_saver->saveAsDocument(card->model());
    } else if (sender == m_renameFileBtn) {
        if (PTProjectView* card = opendProjectView())
            card->edit();
    } else if (sender == m_dupFileBtn) {
        duplicateProject();
    } else if (sender == m_cobFileBtn) {
        combineProjects();
    } else if (sender == m_cobCancelBtn) {
        leaveCombineMode();
    } else if (sender == m_cobStateBtn) {
        enterCombineMode();
    } else if (sender == m_typeChangeButton) {
        setPvType(m_typeChangeButton->isChecked() ? 0 : 1);
    }
}

void PTFileManagerViewController::newProject()
{
    m_dataModel.createProject(ProjectDataModel::dateString(), std::nullopt);
    reloadData();
    postCurrentDataModelUpdateNotification();
}

void PTFileManagerViewController::duplicateProject()
{
    const PTProjectView* card = opendProjectView();
    // The project of the card opened when the button was pressed, whatever its name or place by then.
    const std::weak_ptr<ProjectDataModel> asked = card ? card->model() : nullptr;
    ActivityView::beginAnimationWithTitle(LocalizedString(QStringLiteral("Duplicating...")));
    MainThread::runAfter(kCommandDelay, this, [this, asked] {
        const std::shared_ptr<ProjectDataModel> project = asked.lock();
        if (!project) {
            reloadData();
            ActivityView::stopAnimation();
            return;
        }
        storeEditorChanges();
        // The copy is made on the model's worker; its card comes once it is listed.
        m_dataModel.duplicateProject(project->curProjectName(), this, [this](const PTDataModel::ChangeResult& result) {
            tellFailure(result);
            reloadData();
            ActivityView::stopAnimation();
        });
    });
}

void PTFileManagerViewController::combineProjects()
{
    QList<std::weak_ptr<ProjectDataModel>> chosen;
    for (const std::shared_ptr<ProjectDataModel>& model : selectedProjectDataModels())
        chosen.append(model);
    ActivityView::beginAnimationWithTitle(LocalizedString(QStringLiteral("Combine...")));
    MainThread::runAfter(kCommandDelay, this, [this, chosen] {
        // The projects chosen when the button was pressed, in the list's order then, by their names now; the
        // first keeps its name and takes the others' pages.
        QStringList names;
        for (const std::weak_ptr<ProjectDataModel>& weak : chosen) {
            const std::shared_ptr<ProjectDataModel> model = weak.lock();
            if (model && m_dataModel.indexWithProjectModel(model) != PTDataModel::kNotFound)
                names.append(model->curProjectName());
        }
        if (names.size() < 2) {
            finishCombine();
            return;
        }
        storeEditorChanges();
        m_dataModel.combineProjects(names, this, [this](const PTDataModel::ChangeResult& result) {
            tellFailure(result);
            finishCombine();
        });
    });
}

void PTFileManagerViewController::finishCombine()
{
    // The marks go before the reload: the list cards it reuses show other projects from now on, and the
    // cover flow's cards take their marks from them.
    updateCombineState(false);
    postCurrentDataModelUpdateNotification();
    reloadData();
    for (ItemView* tile : std::as_const(m_cobProjectsArray))
        delete tile;
    m_cobProjectsArray.clear();
    ActivityView::stopAnimation();
}

void PTFileManagerViewController::tellFailure(const PTDataModel::ChangeResult& result)
{
    if (result.failure)
        result.failure->tell();
}

void PTFileManagerViewController::enterCombineMode()
{
    updateCombineState(true);
    // The opened project is the first candidate, in the cover flow too, wherever it has been scrolled.
    if (const PTProjectView* opened = opendProjectView())
        setChosen(opened->model(), true);
    reloadCombineViews();
    updatePreViews();
}

void PTFileManagerViewController::leaveCombineMode()
{
    updateCombineState(false);
    reloadCombineViews();
    updatePreViews();
}

void PTFileManagerViewController::updateCombineState(bool state)
{
    m_cobState = state;
    if (!state) {
        for (PTProjectView* card : selectedProjectViews())
            card->setSelected(false);
        m_chosen.clear();
    }
    QWidget* const coming = state ? m_cobView : m_editBtnsView;
    QWidget* const going = state ? m_editBtnsView : m_cobView;
    coming->show();
    // The focus of a pressed command hidden would go on to the next widget of the window's focus chain, past
    // every card of the list: it goes to the command that takes its place.
    if (going->isAncestorOf(QApplication::focusWidget()))
        (state ? m_cobFileBtn : m_cobStateBtn)->setFocus();
    going->hide();
}

void PTFileManagerViewController::reloadCombineViews()
{
    const QList<std::shared_ptr<ProjectDataModel>> chosen = selectedProjectDataModels();
    while (m_cobProjectsArray.size() > chosen.size())
        delete m_cobProjectsArray.takeLast();
    while (m_cobProjectsArray.size() < chosen.size()) {
        auto* tile = new ItemView(QRect(0, 0, kTileSize, kTileSize), m_combineScrollVC->contentView());
        tile->show();
        m_cobProjectsArray.append(tile);
    }
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        m_cobProjectsArray[i]->setContentImage(ImageData::pagePictureWithContentsOfFile(chosen[i]->iconFullPathAtPage(1, false)));
        m_cobProjectsArray[i]->setTitle(chosen[i]->curProjectName());
    }
    updateCombineViews();
}

void PTFileManagerViewController::updateCombineViews()
{
    const auto count = static_cast<int>(m_cobProjectsArray.size());
    m_combineScrollVC->setContentSize(QSizeF(count * kTileSize, m_combineScrollVC->boundsView()->height()));
    for (int i = 0; i < count; ++i)
        m_cobProjectsArray[i]->setGeometry(i * kTileSize, 0, kTileSize, kTileSize);
}

void PTFileManagerViewController::updatePreViews()
{
    const QList<std::shared_ptr<ProjectDataModel>> chosen = selectedProjectDataModels();
    for (QWidget* item : m_carouselView->visibleItemViews()) {
        if (auto* card = qobject_cast<PTProjectView*>(item))
            card->setSelected(card->model() && chosen.contains(card->model()));
    }
}

bool PTFileManagerViewController::isChosen(const std::shared_ptr<ProjectDataModel>& model) const
{
    // Projects are chosen in combine mode only; leaving it takes every choice back.
    return m_cobState && model && m_chosen.contains(model) && m_rowModels.contains(model.get());
}

// --- Cards ---

bool PTFileManagerViewController::projectViewShouldOpen(PTProjectView*)
{
    // In combine mode a click chooses instead.
    return !m_cobState;
}

void PTFileManagerViewController::projectViewDidOpen(PTProjectView* view)
{
    if (m_projectArray.contains(view))
        openListCard(view);
    showTitleOf(view);
    const qsizetype index = m_projectArray.indexOf(view);
    if (index >= 0)
        m_carouselView->scrollToItemAtIndex(static_cast<int>(index), false);
}

bool PTFileManagerViewController::projectViewShouldSelect(PTProjectView*)
{
    return m_cobProjectsArray.size() < kMaxCombined;
}

bool PTFileManagerViewController::projectViewShouldDiselect(PTProjectView*)
{
    return true;
}

void PTFileManagerViewController::projectViewDidSelect(PTProjectView* view)
{
    setChosen(view->model(), true);
    reloadCombineViews();
    updatePreViews();
}

void PTFileManagerViewController::projectViewDidDiselect(PTProjectView* view)
{
    setChosen(view->model(), false);
    reloadCombineViews();
    updatePreViews();
}

void PTFileManagerViewController::projectViewReceivedDeleteAction(PTProjectView* view)
{
    // The project the user confirmed, whichever card is opened by now.
    const std::shared_ptr<ProjectDataModel> doomed = view->deleteRequestedProject();
    if (!doomed || m_dataModel.indexWithProjectModel(doomed) == PTDataModel::kNotFound)
        return;
    storeEditorChanges();
    // The project leaves the list at once (or once the changes before it have ended) and its folder goes on the
    // model's worker; a list that could not be written without it brings it back.
    const auto reload = [this] {
        reloadData();
        postCurrentDataModelUpdateNotification();
    };
    m_dataModel.removeProject(doomed->curProjectName(), this, [reload](const PTDataModel::ChangeResult& result) {
        tellFailure(result);
        reload();
    });
    reload();
}

bool PTFileManagerViewController::projectViewShouldMove(PTProjectView* view)
{
    // Only list cards reorder.
    return view->type() == 0 && m_projectArray.contains(view);
}

qsizetype PTFileManagerViewController::dropRowOf(const PTProjectView* card) const
{
    QWidget* content = m_projectScrollVC->contentView();
    const QPointF centre = card->mapTo(content, QPointF(card->width() / 2.0, card->height() / 2.0));
    const double contentHeight = content->height();
    return ProjectListLayout::rowAt(contentHeight - centre.y(), contentHeight, m_projectArray.size());
}

void PTFileManagerViewController::projectViewMove(PTProjectView* view)
{
    m_movingCard = view;
    // Held near the top or the foot, still or moving, the card scrolls the list until it leaves the edge.
    if (!m_autoScroll.isActive())
        m_autoScroll.start();
    makeRoomFor(view);
}

QWidget* PTFileManagerViewController::projectViewDragArea(PTProjectView*)
{
    // A card dragged stays whole in the list's visible part, where the list scrolls under it near an edge.
    return m_projectScrollVC->boundsView();
}

void PTFileManagerViewController::makeRoomFor(PTProjectView* card)
{
    m_freeRow = dropRowOf(card);
    loadCardsInSight();
}

void PTFileManagerViewController::autoScrollStep()
{
    PTProjectView* card = m_movingCard;
    if (!card || !card->isDragged()) {
        m_autoScroll.stop();
        return;
    }
    const QWidget* bounds = m_projectScrollVC->boundsView();
    QWidget* content = m_projectScrollVC->contentView();
    const QPoint at = card->mapTo(bounds, QPoint(0, 0));
    const double step = ProjectListLayout::autoScrollStep(at.y(), at.y() + card->height(), bounds->height());
    if (step == 0)
        return;
    const QPoint before = content->pos();
    m_projectScrollVC->setContentOffset(QPointF(0, -m_projectScrollVC->contentOffset().y() - step));
    const QPoint moved = content->pos() - before;
    if (moved.isNull())
        return;
    // The card lives in the scrolled content: it stays where it is shown while the content moves under it, and
    // the row it would drop into follows.
    card->move(card->pos() - moved);
    makeRoomFor(card);
}

void PTFileManagerViewController::projectViewFinishMove(PTProjectView* view)
{
    m_movingCard = nullptr;
    m_autoScroll.stop();
    const qsizetype row = dropRowOf(view);
    // The model's list decides: a move it refuses puts the card back in its row.
    if (view->model() && m_dataModel.moveProject(view->model()->curProjectName(), row)) {
        if (const qsizetype from = m_projectArray.indexOf(view); from >= 0) {
            m_projectArray.move(from, row);
            m_rowModels.move(from, row);
        }
    }
    updateProjectsView();
    // The carousel's cards still show the projects of their old places.
    m_carouselView->reloadData();
    m_carouselView->scrollToItemAtIndex(static_cast<int>(row), false);
    markCurrentProject();
}

void PTFileManagerViewController::projectViewCancelMove(PTProjectView*)
{
    m_movingCard = nullptr;
    m_autoScroll.stop();
    // The list stays as it was: every card takes its row again.
    updateProjectsView();
}

// --- Carousel ---

int PTFileManagerViewController::numberOfItemsInCarousel(Carousel*)
{
    return static_cast<int>(m_dataModel.projectModelArray().size());
}

QWidget* PTFileManagerViewController::carouselViewForItemAtIndex(Carousel*, int index, QWidget* reusingView)
{
    const std::shared_ptr<ProjectDataModel> model = m_dataModel.projectDataModelWithIndex(index);
    auto* card = qobject_cast<PTProjectView*>(reusingView);
    if (card)
        card->setModel(model);
    else
        card = makeCard(model, 1);
    // A reused card comes with the marks of the project it showed; a new one has none: both take this
    // project's.
    card->setOpened(model && model == m_dataModel.currentProjectDataModel());
    card->setSelected(isChosen(model));
    return card;
}

void PTFileManagerViewController::carouselDidSelectItemAtIndex(Carousel*, int index)
{
    auto* chosen = qobject_cast<PTProjectView*>(m_carouselView->itemViewAtIndex(index));
    if (m_cobState) {
        // The tiles, the list card (if the row has one) and the cover flow show the choice.
        const std::shared_ptr<ProjectDataModel> model = modelOfRow(index);
        if (!model)
            return;
        const bool choose = !m_chosen.contains(model);
        if (choose && m_cobProjectsArray.size() >= kMaxCombined)
            return;
        setChosen(model, choose);
        reloadCombineViews();
        updatePreViews();
        return;
    }
    if (chosen) {
        chosen->setOpened(true);
        showTitleOf(chosen);
    }
    m_dataModel.setEditBackground(false);
    m_dataModel.setDocumentCurrentIndex(index);
    postCurrentDataModelUpdateNotification();
    for (QWidget* item : m_carouselView->visibleItemViews()) {
        if (auto* card = qobject_cast<PTProjectView*>(item); card && card != chosen)
            card->setOpened(false);
    }
    openListCard(cardOfRow(index));
}

// --- Notifications ---

void PTFileManagerViewController::storeEditorChanges()
{
    NotificationCenter::defaultCenter().postNotification(kPicManagerNeedUpdateNotification);
}

void PTFileManagerViewController::postCurrentDataModelUpdateNotification()
{
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
}

void PTFileManagerViewController::projectDataModelDidEdit(int page, const QString& projectName, const QString& type)
{
    // The store reports after the fact, possibly once another project has become current: the edited
    // project's name finds its card; without a name the current project's card is meant.
    const PTDataModel::Projects list = m_dataModel.projects();
    const qint64 named = projectName.isEmpty() ? PTDataModel::kNotFound : list.indexOf(projectName);
    const qint64 index = named != PTDataModel::kNotFound ? named : list.current;
    QList<PTProjectView*> cards;
    if (PTProjectView* listed = m_projectArray.value(index))
        cards.append(listed);
    if (auto* card = qobject_cast<PTProjectView*>(m_carouselView->itemViewAtIndex(static_cast<int>(index))))
        cards.append(card);
    // Any notice may follow a change of the page count, an undo or redo of one as much as a command: the
    // counts follow every notice, which costs one lookup.
    for (PTProjectView* card : std::as_const(cards))
        card->updateFramesCount();
    if (type != QLatin1String("Rename") && !cards.isEmpty() && cards.first()->opened())
        showTitleOf(cards.first());
    // The opened project's title is shown above the carousel.
    if (type == QLatin1String("Rename"))
        showTitleOf(curProjectView());
    // A card shows page 1 only.
    if (page == 1) {
        for (PTProjectView* card : std::as_const(cards))
            card->update();
    }
}

void PTFileManagerViewController::backgroundDidFinishEdit(const QString& name)
{
    // A card without parts draws no picture.
    QList<PTProjectView*> cards = m_sight.cardsWithParts();
    for (QWidget* item : m_carouselView->visibleItemViews()) {
        if (auto* card = qobject_cast<PTProjectView*>(item))
            cards.append(card);
    }
    for (PTProjectView* card : std::as_const(cards)) {
        if (card->model() && card->model()->curBackgroundName() == name)
            card->update();
    }
}

void PTFileManagerViewController::picManagerNeedUpdate()
{
    if (PTProjectView* card = curProjectView())
        card->setModel(card->model());
}
