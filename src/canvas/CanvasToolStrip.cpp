/*
 * Builds the strip's controls and wires each one straight to the draw view or the shared
 * preferences. The controls are a checkable button per tool, a colour swatch button, size and
 * opacity sliders each with a pressure switch, and clear. Tool icons are drawn from the bundle's
 * brush masks and inked with a SourceIn fill, and the fill tool gets a painted drop. The draw view
 * is held through QPointer, and each handler checks it first, so the controls do nothing once the
 * view is gone. The strip paints its own shadowed card behind the controls.
 */
#include "canvas/CanvasToolStrip.h"

#include "canvas/BrushEngine.h"
#include "canvas/BrushType.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/Quartz2DDrawView.h"

#include "platform/Resources.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <array>
#include <functional>

namespace {

// A button's title and the tool number it selects; that number becomes the button's id in the
// group.
struct Tool {
    const char* title;
    int brushType;
};

// The order here is the order on screen, not BrushType order.
constexpr std::array<Tool, 8> kTools = {{{"Pen", BrushTypePen},
                                         {"Soft brush", BrushTypeBrush1},
                                         {"Airbrush", BrushTypeBrush2},
                                         {"Chalk", BrushTypeBrush3},
                                         {"Flat brush", BrushTypeBrush4},
                                         {"Fountain pen", BrushTypeBrush5},
                                         {"Eraser", BrushTypeEraser},
                                         {"Fill", BrushTypeFill}}};

constexpr int kFullOpacityPercent = 100;
constexpr int kIconSide = 20;
constexpr qreal kIconScale = 2;  // drawn at twice the size, for sharp icons on dense screens
constexpr int kCardInset = 4;  // room for the card's shadow
constexpr int kCardRadius = 10;
const QColor kInk(61, 54, 47);

const char* const kStyle = R"(
QPushButton { border: none; border-radius: 6px; padding: 5px 8px; text-align: left; color: #3d362f;
              background: transparent; }
QPushButton:hover { background: rgba(90, 64, 36, 22); }
QPushButton:pressed { background: rgba(90, 64, 36, 48); }
QPushButton:checked { background: rgba(150, 108, 58, 62); }
QLabel, QCheckBox { color: #5b5148; }
QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: rgba(90, 64, 36, 45); }
QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: #a07c52; }
QSlider::handle:horizontal { width: 14px; height: 14px; margin: -6px 0; border-radius: 7px;
                             background: #fdfbf6; border: 1px solid #a08c74; }
)";

// A transparent 40 x 40 image with device pixel ratio 2, so painting uses 20 x 20 logical units.
QImage iconCanvas()
{
    QImage image(QSize(kIconSide, kIconSide) * kIconScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kIconScale);
    image.fill(Qt::transparent);
    return image;
}

// A tool's icon is its own tip: the brush mask in ink (the eraser's in its own grey), or a drop of paint
// for the fill.
QIcon toolIcon(int brushType)
{
    QImage icon = iconCanvas();
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 16 x 16 box inset by 2 on every side of the icon.
    const QRectF box(2, 2, kIconSide - 4, kIconSide - 4);
    // The fill tool has no mask, so its drop is built from two curves and a lower half-circle arc
    // (sweep -180 from 3 o'clock). The path starts and ends at the top centre.
    if (brushType == BrushTypeFill) {
        QPainterPath drop;
        drop.moveTo(box.center().x(), box.top());
        drop.cubicTo(box.center().x() + 2, box.top() + 5, box.right(), box.center().y(), box.right(),
                     box.bottom() - box.width() / 2.6);
        drop.arcTo(QRectF(box.left(), box.bottom() - box.width() * 0.78, box.width(), box.width() * 0.78), 0,
                   -180);
        drop.cubicTo(box.left(), box.center().y(), box.center().x() - 2, box.top() + 5, box.center().x(),
                     box.top());
        painter.fillPath(drop, kInk);
        return QIcon(QPixmap::fromImage(icon));
    }
    const QImage mask = Resources::image(BrushEngine::maskImageName(brushType));
    // A mask that fails to load gives a null icon, and the button then shows only its title.
    if (mask.isNull())
        return {};
    painter.drawImage(box, mask);
    if (brushType != BrushTypeEraser) {
        // SourceIn keeps the drawn mask's alpha and replaces its colour with ink. The eraser skips
        // this and keeps its mask's own grey.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(icon.rect(), kInk);
    }
    return QIcon(QPixmap::fromImage(icon));
}

// A titled slider with its current value and the pen-pressure switch that goes with it.
struct Property {
    QString title;
    int minimum;
    int maximum;
    int start;
    std::function<QString(int)> format;
    std::function<void(int)> apply;
    bool pressure;
    std::function<void(bool)> applyPressure;
};

QLayout* propertyLayout(QWidget* parent, const Property& property)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(property.title, parent));
    auto* value = new QLabel(parent);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleRow->addWidget(value);
    column->addLayout(titleRow);

    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setAccessibleName(property.title);
    slider->setRange(property.minimum, property.maximum);
    slider->setValue(property.start);
    // The property is captured by copy because buildProperties passes a temporary that is gone
    // once this returns. The copied functions must live as long as the connection.
    const auto show = [property, value](int v) {
        property.apply(v);
        value->setText(property.format(v));
    };
    // With the strip as context, the connection ends when the strip is destroyed.
    QObject::connect(slider, &QSlider::valueChanged, parent, show);
    // setValue ran before the connection existed, so this call gives the view the start value and
    // fills the value label.
    show(property.start);
    column->addWidget(slider);

    auto* pressure = new QCheckBox(QStringLiteral("Pen pressure"), parent);
    pressure->setAccessibleName(property.title + QStringLiteral(" pen pressure"));
    pressure->setChecked(property.pressure);
    // The toggle goes straight to the preferences with no draw-view check, since the preferences
    // are held by shared_ptr.
    QObject::connect(pressure, &QCheckBox::toggled, parent, property.applyPressure);
    column->addWidget(pressure);
    return column;
}

}  // namespace

CanvasToolStrip::CanvasToolStrip(Quartz2DDrawView* drawView, std::shared_ptr<CanvasPreferences> preferences,
                                 QWidget* parent)
    : QWidget(parent)
    , m_drawView(drawView)
    , m_preferences(std::move(preferences))
{
    setStyleSheet(QString::fromLatin1(kStyle));
    auto* column = new QVBoxLayout(this);
    // The margins include kCardInset so the controls sit inside the card that paintEvent draws,
    // clear of its shadow.
    column->setContentsMargins(kCardInset + 10, kCardInset + 12, kCardInset + 10, kCardInset + 12);
    column->setSpacing(14);
    column->addLayout(buildTools());

    m_color = new QPushButton(QStringLiteral("Colour"), this);
    m_color->setIconSize(QSize(kIconSide, kIconSide));
    connect(m_color, &QPushButton::clicked, this, &CanvasToolStrip::chooseColor);
    // Draws the swatch once at construction, so the button shows the view's colour before any
    // change.
    showColor();
    column->addWidget(m_color);

    column->addLayout(buildProperties());

    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_drawView)
            m_drawView->clear();
    });
    column->addWidget(clear);
    // The keyboard stays with the canvas: a focused button would take the space bar, which plays and, with a
    // modifier, pans.
    for (QWidget* control : findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus);
    // The width is fixed from the size hint only after every control has been added.
    setFixedWidth(sizeHint().width());
}

QLayout* CanvasToolStrip::buildTools()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* group = new QButtonGroup(this);
    for (const Tool& tool : kTools) {
        auto* button = new QPushButton(toolIcon(tool.brushType), QString::fromLatin1(tool.title), this);
        button->setIconSize(QSize(kIconSide, kIconSide));
        button->setCheckable(true);
        // Checks the button of the view's current tool. With no view no button starts checked.
        button->setChecked(m_drawView && m_drawView->brushType() == tool.brushType);
        // Using the tool number as the id lets idClicked hand it straight to setBrushType.
        group->addButton(button, tool.brushType);
        column->addWidget(button);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int brushType) {
        if (m_drawView)
            m_drawView->setBrushType(brushType);
    });
    return column;
}

QLayout* CanvasToolStrip::buildProperties()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(14);
    column->addLayout(propertyLayout(
        this, {QStringLiteral("Size"), kMinimumSize, kMaximumSize, kStartSize,
               [](int size) { return QString::number(size); },
               [this](int size) {
                   if (m_drawView)
                       m_drawView->setBrushSize(size);
               },
               m_preferences->sizeEnablePressure(),
               [this](bool on) { m_preferences->setSizeEnablePressure(on); }}));
    column->addLayout(propertyLayout(
        this, {QStringLiteral("Opacity"), kMinimumOpacityPercent, kFullOpacityPercent, kFullOpacityPercent,
               [](int percent) { return QStringLiteral("%1%").arg(percent); },
               [this](int percent) {
                   if (m_drawView)
                       m_drawView->setBrushAlpha(static_cast<float>(percent) / kFullOpacityPercent);
               },
               m_preferences->opacityEnablePressure(),
               [this](bool on) { m_preferences->setOpacityEnablePressure(on); }}));
    return column;
}

void CanvasToolStrip::chooseColor()
{
    if (!m_drawView)
        return;
    // getColor is modal and runs its own event loop, so the view can be destroyed meanwhile; that
    // is why the view is checked again below. A cancelled dialog answers an invalid colour.
    const QColor chosen = QColorDialog::getColor(m_drawView->brushColor(), window(), QStringLiteral("Brush colour"));
    if (!chosen.isValid() || !m_drawView)
        return;
    m_drawView->setBrushColor(chosen);
    showColor();
}

void CanvasToolStrip::showColor()
{
    QImage swatch = iconCanvas();
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1));
    // Without a view the swatch shows black.
    painter.setBrush(m_drawView ? m_drawView->brushColor() : QColor(Qt::black));
    painter.drawRoundedRect(QRectF(2.5, 2.5, kIconSide - 5, kIconSide - 5), 4, 4);
    // The painter is ended before the image is turned into the icon.
    painter.end();
    m_color->setIcon(QIcon(QPixmap::fromImage(swatch)));
}

void CanvasToolStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kCardInset, kCardInset, -kCardInset, -kCardInset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(48, 30, 14, 46));
    // The shadow is the card shifted 2 down and 1 larger on each side, in a translucent brown.
    painter.drawRoundedRect(card.translated(0, 2).adjusted(-1, -1, 1, 1), kCardRadius + 1, kCardRadius + 1);
    painter.setBrush(QColor(250, 247, 240, 250));
    painter.setPen(QPen(QColor(214, 202, 184), 1));
    // The half-pixel inset puts the one-pixel border on whole pixels so it draws sharp.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
}
