#include "managers/PTProjectView.h"

#include "canvas/PressHold.h"
#include "canvas/PTScrollView.h"
#include "managers/DescriptionLabel.h"
#include "managers/PTProjectViewDelegate.h"
#include "managers/ProjectEditViewController.h"
#include "media/PTPlayView.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/AlertView.h"
#include "panels/ElidedLabel.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SafePath.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

const QColor kTextColor(92, 88, 85);
const QColor kPaperColor(253, 251, 246);
const QColor kPaperEdgeColor(0, 0, 0, 40);
constexpr qreal kSelectedAlpha = 0.5;
constexpr int kSmallestNamePixels = 11;

// Sizes are in screen points, as the layout's numbers are.
template <class Label>
Label* makeField(QWidget* parent, int pixelSize)
{
    auto* field = new Label(parent);
    QFont font = field->font();
    font.setPixelSize(pixelSize);
    field->setFont(font);
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, kTextColor);
    field->setPalette(palette);
    field->setAttribute(Qt::WA_TransparentForMouseEvents);
    return field;
}

}  // namespace

PTProjectView::PTProjectView(PTDataModel& dataModel, std::shared_ptr<ProjectDataModel> model, int viewType,
                             QWidget* parent)
    : QWidget(parent), m_dataModel(dataModel), m_model(std::move(model)), m_type(viewType)
{
    resize(static_cast<int>(ProjectCardLayout::kListWidth),
           static_cast<int>(viewType == 0 ? ProjectCardLayout::kListHeight : ProjectCardLayout::kCarouselHeight));
    setMouseTracking(true);
    new PressHold(this, [this] { pressTaken(); });
}

void PTProjectView::loadParts()
{
    if (m_playView)
        return;
    // Only a card with parts has anything to follow; thousands of bare cards observing would cost every
    // switch of project.
    NotificationCenter::defaultCenter().addObserver(
        kCurrentDataModelUpdateNotification, this, [this](const Notification&) {
            updateEditState();
            updateFramesCount();
        });
    m_bgImageView = new ImageView(this);
    m_bgImageView->setImage(Resources::image(QStringLiteral("Thumbnail01.png")));
    m_bgImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_frameAlpha = new QGraphicsOpacityEffect(m_bgImageView);
    m_frameAlpha->setOpacity(1.0);
    m_bgImageView->setGraphicsEffect(m_frameAlpha);

    m_playView = new PTPlayView(this);
    m_playView->setPlayMini(true);
    m_playView->setDelegate(this);
    m_playView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_playerAlpha = new QGraphicsOpacityEffect(m_playView);
    m_playerAlpha->setOpacity(1.0);
    m_playView->setGraphicsEffect(m_playerAlpha);

    m_bgMarkView = new ImageView(this);
    m_bgMarkView->setImage(Resources::image(QStringLiteral("icon_background_tag.png")));
    m_bgMarkView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bgMarkView->hide();

    m_playButton = new ImageButton(Resources::image(QStringLiteral("file_play02.png")),
                                   Resources::image(QStringLiteral("file_pause02.png")), this);
    m_playButton->setCheckable(true);
    connect(m_playButton, &ImageButton::clicked, this, &PTProjectView::playButtonPressed);

    // A card chosen for combining is faded, and marked where its play button was: faded alone, it is hard
    // to tell from the others on a light strip.
    m_chosenMark = new ImageView(this);
    m_chosenMark->setObjectName(QStringLiteral("chosenMark"));
    m_chosenMark->setImage(Resources::image(QStringLiteral("file_chosen.png")));
    m_chosenMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chosenMark->setToolTip(tr("Chosen for combining"));
    m_chosenMark->hide();

    const QImage deleteImage = Resources::image(QStringLiteral("button_delete.png"));
    m_delBtn = new ImageButton(deleteImage, deleteImage, this);
    connect(m_delBtn, &ImageButton::clicked, this, &PTProjectView::deleteProject);

    m_projectNameField = makeField<ElidedLabel>(this, 16);
    m_framesCountTF = makeField<ElidedLabel>(this, 11);

    // A name too long for the opened card's narrow column is drawn smaller before it is shortened.
    m_projectNameField->setMinimumPixelSize(kSmallestNamePixels);
    // The description scrolls under its own wheel, with neither border, background nor bars; presses go
    // through it to the card.
    m_scrollView = new PTScrollView(this);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_scrollView->setDelegate(this);
    m_descriptionView = makeField<DescriptionLabel>(nullptr, 10);
    m_scrollView->setWidget(m_descriptionView);
    // Line by line, so that no line shows cut through the middle at the top or the foot.
    m_scrollView->setLineStep(descriptionLine());
    m_bgImageView->show();
    m_playView->show();

    // What the card was given before it had its parts.
    applyType();
    applySelection();
    showModel();
    updateUI();
}

bool PTProjectView::unloadParts()
{
    if (!m_playView)
        return true;
    if (m_editor || m_beginMove)
        return false;
    NotificationCenter::defaultCenter().removeObserver(this, kCurrentDataModelUpdateNotification);
    m_readWatch.reset();
    m_playView->stop();
    m_playView->setDelegate(nullptr);
    // The effects go with the views they belong to, the description with its scroll view.
    for (QWidget* part : std::initializer_list<QWidget*>{m_bgImageView, m_playView, m_bgMarkView, m_playButton,
                                                          m_chosenMark, m_delBtn, m_projectNameField,
                                                          m_framesCountTF, m_scrollView})
        delete part;
    m_bgImageView = nullptr;
    m_playView = nullptr;
    m_bgMarkView = nullptr;
    m_playButton = nullptr;
    m_chosenMark = nullptr;
    m_delBtn = nullptr;
    m_projectNameField = nullptr;
    m_framesCountTF = nullptr;
    m_scrollView = nullptr;
    m_descriptionView = nullptr;
    m_frameAlpha = nullptr;
    m_playerAlpha = nullptr;
    m_pointerOverPlayer = false;
    return true;
}

PTProjectView::~PTProjectView()
{
    if (m_playView)
        m_playView->setDelegate(nullptr);
    if (m_editor)
        m_editor->setEditDelegate(nullptr);
}

void PTProjectView::setModel(std::shared_ptr<ProjectDataModel> model)
{
    // A card reused for another project does not go on playing the one it showed, nor rename it: an
    // editor still open was opened for the project that leaves.
    if (model != m_model) {
        if (isPlaying())
            stop();
        if (m_editor) {
            m_editor->editCancel();
            m_editor = nullptr;
        }
    }
    m_model = std::move(model);
    showModel();
}

void PTProjectView::showModel()
{
    if (!m_playView)
        return;
    // A listed project is read on a worker after the start lists it: until then its card shows its name
    // alone, so the window never waits for a reading, and the rest once the listed projects are read.
    if (m_model && !m_model->isRead()) {
        m_playView->setDataModel(nullptr);
        m_projectNameField->setText(m_model->curProjectName());
        m_framesCountTF->clear();
        setDescriptionText(QString());
        m_bgMarkView->setVisible(false);
        updateEditState();
        if (!m_readWatch) {
            // Watched, not continued: a future runs one continuation only, and the launch waits on it too.
            m_readWatch = std::make_unique<QFutureWatcher<void>>();
            connect(m_readWatch.get(), &QFutureWatcher<void>::finished, this, [this] {
                if (m_model && m_model->isRead())
                    setModel(m_model);
            });
        }
        m_readWatch->setFuture(m_dataModel.projectsRead());
        return;
    }
    m_playView->setDataModel(m_model);
    m_playView->ansyLoadDefaultPage();
    m_projectNameField->setText(m_model ? m_model->curProjectName() : QString());
    updateFramesCount();
    setDescriptionText(m_model ? m_model->description().value_or(QString()) : QString());
    updateBackgroundMark();
    updateEditState();
}

void PTProjectView::update()
{
    if (!m_playView)
        return;
    m_playView->praperToPlay(1, false);
    updateBackgroundMark();
}

void PTProjectView::setType(int type)
{
    // The list lays out every card at each change: a card's parts follow only what changed.
    if (type == m_type)
        return;
    m_type = type;
    applyType();
    updateUI();
}

void PTProjectView::applyType()
{
    if (!m_playView)
        return;
    m_scrollView->setVisible(m_type == 0);
    m_playButton->setEnabled(m_type == 0);
    m_delBtn->setEnabled(m_type == 0);
    updateEditState();
}

void PTProjectView::setOpened(bool opened)
{
    if (opened == m_opened)
        return;
    m_opened = opened;
    updateEditState();
    updateUI();
}

void PTProjectView::setSelected(bool selected)
{
    m_selected = selected;
    applySelection();
}

void PTProjectView::applySelection()
{
    if (!m_playView)
        return;
    const qreal alpha = m_selected ? kSelectedAlpha : 1.0;
    m_frameAlpha->setOpacity(alpha);
    m_playerAlpha->setOpacity(alpha);
    m_chosenMark->setVisible(m_selected);
    updateEditState();
}

QString PTProjectView::framesText(const std::shared_ptr<ProjectDataModel>& model)
{
    return QStringLiteral("%1 Frames").arg(model ? model->imageCount() : 0);
}

void PTProjectView::updateFramesCount()
{
    if (m_framesCountTF)
        m_framesCountTF->setText(framesText(m_model));
}

void PTProjectView::updateBackgroundMark()
{
    if (!m_bgMarkView)
        return;
    m_bgMarkView->setVisible(m_model && m_model->curBackgroundName().has_value() && m_model->backgroundEnabled());
}

void PTProjectView::setDescriptionText(const QString& text)
{
    m_descriptionView->setDescription(text);
    layOutDescription();
}

int PTProjectView::descriptionLine() const
{
    // Measured as the label lays its lines out, which can stand a pixel further apart than the font's line
    // spacing says; a step of the spacing would drift a pixel a line into cut lines.
    const QFontMetrics metrics = m_descriptionView->fontMetrics();
    const QRect room(0, 0, 1000, 1000);
    const auto high = [&](const QString& text) { return metrics.boundingRect(room, Qt::TextWordWrap, text).height(); };
    return std::max(1, high(QStringLiteral("x\nx")) - high(QStringLiteral("x")));
}

void PTProjectView::layOutDescription()
{
    // The text's height in whole lines, as the box's is: scrolled to its end, its last line is whole too.
    const QSize box = m_scrollView->size();
    const int line = descriptionLine();
    const int text = m_descriptionView->heightForWidth(box.width());
    const int lines = (std::max(box.height(), text) + line - 1) / line;
    m_descriptionView->resize(box.width(), std::max(box.height(), lines * line));
    m_scrollView->horizontalScrollBar()->setValue(0);
    m_scrollView->verticalScrollBar()->setValue(0);
}

void PTProjectView::scrollWheel(QWheelEvent* event)
{
    // The description is at its end: the wheel travels on up to the list of cards.
    event->ignore();
}

void PTProjectView::updateEditState()
{
    if (!m_playView)
        return;
    const ProjectCardLayout::EditState state =
        ProjectCardLayout::editStateFor(m_type, m_opened, m_selected, m_playView->isPlaying());
    // A playing card shows its (pause) button while the pointer is over the player.
    const bool hoverPause = m_playView->isPlaying() && m_pointerOverPlayer && m_type == 0 && m_opened;
    m_playButton->setVisible(state.playButtonVisible || hoverPause);
    m_delBtn->setVisible(state.deleteButtonVisible);
    m_projectNameField->setVisible(state.textsVisible);
    m_framesCountTF->setVisible(state.textsVisible);
}

void PTProjectView::updateUI()
{
    if (!m_playView)
        return;
    const ProjectCardLayout::Frames f = ProjectCardLayout::framesFor(m_type, width(), height(), m_opened);
    const qreal h = height();
    const auto place = [h](QWidget* view, const QRectF& yUp) {
        view->setGeometry(SpecGeometry::toQt(yUp, h).toRect());
    };
    place(m_bgImageView, f.frame);
    place(m_playView, f.player);
    place(m_bgMarkView, f.backgroundMark);
    place(m_playButton, f.playButton);
    place(m_chosenMark, f.playButton);
    place(m_projectNameField, f.nameField);
    place(m_framesCountTF, f.framesField);
    if (m_type == 0) {
        // Whole lines only: a line cut through the middle cannot be read.
        QRect description = SpecGeometry::toQt(f.description, h).toRect();
        const int line = descriptionLine();
        description.setHeight(std::max(line, description.height() / line * line));
        m_scrollView->setGeometry(description);
        layOutDescription();
    }
    place(m_delBtn, f.deleteButton);
}

void PTProjectView::paintEvent(QPaintEvent*)
{
    // The page's paper under the player: page pictures are transparent where nothing is drawn.
    QPainter painter(this);
    const QRect paper =
        SpecGeometry::toQt(ProjectCardLayout::framesFor(m_type, width(), height(), m_opened).player, height()).toRect();
    painter.fillRect(paper, kPaperColor);
    painter.setPen(kPaperEdgeColor);
    painter.drawRect(paper.adjusted(0, 0, -1, -1));
}

void PTProjectView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateUI();
}

// --- Playback ---

void PTProjectView::play()
{
    loadParts();
    if (m_playView->isPlaying())
        return;
    m_playView->praperToPlay(1, false);
    m_playView->play(false);
}

void PTProjectView::stop()
{
    if (m_playView)
        m_playView->stop();
}

bool PTProjectView::isPlaying() const
{
    return m_playView && m_playView->isPlaying();
}

void PTProjectView::playButtonPressed()
{
    loadParts();
    if (m_playView->isPlaying())
        m_playView->stop();
    else
        play();
    m_playButton->setChecked(m_playView->isPlaying());
    updateEditState();
}

bool PTProjectView::playViewshouldPlay(PTPlayView*)
{
    return true;
}

void PTProjectView::playViewDidPlay(PTPlayView*) {}

bool PTProjectView::playViewshouldPlay(PTPlayView*, qint64)
{
    return true;
}

void PTProjectView::playViewDidPlay(PTPlayView*, qint64) {}

void PTProjectView::playViewDidStop(PTPlayView*)
{
    m_playButton->setChecked(false);
    m_playView->praperToPlay(1, false);
    updateEditState();
}

// --- Commands ---

void PTProjectView::deleteProject()
{
    m_deleteRequest = m_model;
    if (!m_alertView) {
        m_alertView = AlertView::alertViewWithTitle(
            LocalizedString(QStringLiteral("Warning")), LocalizedString(QStringLiteral("DeleteAnimationAlert")),
            LocalizedString(QStringLiteral("Cancel")), LocalizedString(QStringLiteral("Delete")), this,
            [this](AlertView&) { deleteActionPost(); });
    }
    // Over the strip it asks for, kept on the screen.
    m_alertView->showOverWindow(window());
}

void PTProjectView::deleteActionPost()
{
    if (m_delegate)
        m_delegate->projectViewReceivedDeleteAction(this);
}

void PTProjectView::edit()
{
    loadParts();
    if (m_editor) {
        m_editor->raise();
        m_editor->activateWindow();
        return;
    }
    m_editor = new ProjectEditViewController(window());
    m_editor->setEditDelegate(this);
    m_editor->setTitleString(m_projectNameField->text());
    m_editor->setDescriptionString(m_descriptionView->text());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        m_editor->move(area.x() + (area.width() - m_editor->width()) / 2,
                       area.y() + (area.height() - m_editor->height()) / 2);
    }
    m_editor->show();
}

bool PTProjectView::renameProjectTo(const QString& name)
{
    if (!m_model)
        return false;
    const QString oldName = m_model->curProjectName();
    if (name == oldName)
        return true;
    // The editor's pending change and its stores go to the project's folder, which the rename moves: they
    // land first.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.postNotification(kPicManagerNeedUpdateNotification);
    if (m_dataModel.changeProjectName(name, oldName)) {
        center.postNotification(kProjectDataModelDidChangeNotification, nullptr,
                                {{QStringLiteral("ProjectName"), name}, {QStringLiteral("Type"), QStringLiteral("Rename")}});
        return true;
    }
    // A project whose folder cannot be renamed as it is: the model has told why.
    if (!m_dataModel.projectFolderIsUsable(oldName))
        return false;
    // The name goes in as an argument, never as the format.
    const QString format = SafePath::isSafeComponent(name) ? QStringLiteral("ProjectNameExistAlertFormat")
                                                           : QStringLiteral("ProjectNameInvalidAlertFormat");
    QString message = LocalizedString(format);
    message.replace(QStringLiteral("%@"), name);
    const std::shared_ptr<AlertView> alert =
        AlertView::alertViewWithTitle(LocalizedString(QStringLiteral("Error")), message,
                                      LocalizedString(QStringLiteral("OK")), QString(), nullptr, {});
    // Over the editor the user is looking at: the strip sits at the screen's edge, where an alert centred
    // on it would hang off the screen.
    alert->showOverWindow(m_editor ? static_cast<QWidget*>(m_editor) : window());
    return false;
}

bool PTProjectView::projectEditShouldEdit(ProjectEditViewController* editor)
{
    return renameProjectTo(editor->titleString());
}

void PTProjectView::projectEditDidEdit(ProjectEditViewController* editor)
{
    loadParts();
    m_projectNameField->setText(editor->titleString());
    const QString description = editor->descriptionString();
    if (m_model)
        m_model->setDescription(description);
    setDescriptionText(m_model ? m_model->description().value_or(QString()) : description);
}

void PTProjectView::tapAction(const QPointF& point)
{
    const ProjectCardLayout::Frames f = ProjectCardLayout::framesFor(m_type, width(), height(), m_opened);
    if (f.playButton.contains(point))
        playButtonPressed();
    else if (f.deleteButton.contains(point))
        deleteProject();
}

// --- Pointer ---

void PTProjectView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons neither open nor drag.
    if (m_type != 0 || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_oldPoint = event->scenePosition();
}

void PTProjectView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_type != 0) {
        event->ignore();
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        m_pointerOverPlayer = m_playView && m_playView->geometry().contains(event->position().toPoint());
        if (isPlaying())
            updateEditState();
        return;
    }
    // A drag whose press this card never took (it went to a card that left sight under the pointer, or a
    // window took it) moves nothing.
    if (!m_oldPoint)
        return;
    const QPointF location = event->scenePosition();
    paperMove(location - *m_oldPoint, false);
    m_oldPoint = location;
    m_isMoved = true;
}

void PTProjectView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_type != 0 || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Neither a click nor a drop without the card's own press.
    if (!m_oldPoint)
        return;
    if (m_isMoved)
        paperMove(event->scenePosition() - *m_oldPoint, true);
    else
        click();
    m_isMoved = false;
    m_oldPoint.reset();
}

void PTProjectView::pressTaken()
{
    m_isMoved = false;
    m_oldPoint.reset();
    if (!std::exchange(m_beginMove, false))
        return;
    if (m_delegate)
        m_delegate->projectViewCancelMove(this);
}

void PTProjectView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_pointerOverPlayer = false;
    updateEditState();
}

void PTProjectView::click()
{
    if (m_delegate && !m_delegate->projectViewShouldOpen(this))
        toggleSelection();
    else
        open();
}

void PTProjectView::open()
{
    setOpened(true);
    m_dataModel.setEditBackground(false);
    m_dataModel.setDocumentCurrentIndex(m_dataModel.indexWithProjectModel(m_model));
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
    if (m_delegate)
        m_delegate->projectViewDidOpen(this);
}

void PTProjectView::toggleSelection()
{
    if (m_delegate) {
        const bool allowed =
            m_selected ? m_delegate->projectViewShouldDiselect(this) : m_delegate->projectViewShouldSelect(this);
        if (!allowed)
            return;
    }
    setSelected(!m_selected);
    if (!m_delegate)
        return;
    if (m_selected)
        m_delegate->projectViewDidSelect(this);
    else
        m_delegate->projectViewDidDiselect(this);
}

void PTProjectView::paperMove(const QPointF& offset, bool end)
{
    if (!m_beginMove) {
        if (m_delegate && !m_delegate->projectViewShouldMove(this))
            return;
        m_beginMove = true;
        raise();
    }
    if (m_delegate)
        m_delegate->projectViewMove(this);
    // The card stays inside its area (the list that shows it, or the window), whatever the pointer does.
    QWidget* holder = parentWidget();
    QWidget* area = m_delegate ? m_delegate->projectViewDragArea(this) : nullptr;
    if (!area || !holder || (area != holder && !area->isAncestorOf(holder)))
        area = window();
    if (holder && area) {
        const QPointF wanted = holder->mapTo(area, pos()) + offset;
        const QPointF kept(std::clamp(wanted.x(), 0.0, std::max(0.0, area->width() - 1.0 * width())),
                           std::clamp(wanted.y(), 0.0, std::max(0.0, area->height() - 1.0 * height())));
        move(holder->mapFrom(area, kept.toPoint()));
    }
    if (end) {
        if (m_delegate)
            m_delegate->projectViewFinishMove(this);
        m_beginMove = false;
    }
}
