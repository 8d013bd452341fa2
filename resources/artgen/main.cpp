/*
 * Generates the program's picture and document resources into one output folder. A fixed table
 * pairs each output file name with a function that draws it, and the loop saves each image as PNG.
 * Four further generators take the folder or a full file path and write their own output. Every
 * write failure is reported on stderr, and the run still goes on to the rest. Any failure makes
 * the exit status 1.
 */
#include "AccountHelpDocument.h"
#include "AppIcon.h"
#include "BackgroundArt.h"
#include "BrushArt.h"
#include "ControlArt.h"
#include "ColorArt.h"
#include "CursorArt.h"
#include "DeskArt.h"
#include "GalleryArt.h"
#include "LayerPanelArt.h"
#include "NavigatorArt.h"
#include "PageTileArt.h"
#include "PaperArt.h"
#include "PanelChromeArt.h"
#include "ProjectCardArt.h"
#include "SafeFrameArt.h"
#include "ShortcutDocument.h"
#include "StampArt.h"
#include "ToolPaletteArt.h"
#include "BackgroundManagerArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

// Draws the artwork that the program loads by file name into the folder given as the only argument.
// Every picture is drawn from fixed seeds, so a build always produces the same files.
int main(int argc, char** argv)
{
    // A wrong argument count exits with 2, which keeps a usage error apart from the status 1 that
    // means a file could not be made.
    if (argc != 2) {
        std::fprintf(stderr, "usage: peltra_artgen OUTPUT_FOLDER\n");
        return 2;
    }
    // Text needs the font database, which needs an application (run on the offscreen platform).
    const QGuiApplication application(argc, argv);
    // The path comes from the command line in the local 8-bit encoding, so fromLocal8Bit keeps
    // non-ASCII folder names intact.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates any missing parent folders. The exists() test comes first, so an
    // existing folder is used as it is.
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "peltra_artgen: cannot create %s\n", argv[1]);
        return 1;
    }

    // A plain function pointer keeps the table a constant array. Lambdas without captures convert
    // to it implicitly, which lets the table mix named drawing functions with lambdas that fix an
    // argument.
    struct Artwork {
        const char* name;
        QImage (*draw)();
    };
    // The files are written in table order, one draw call per entry. The three desktop_Roller
    // files repeat the drawings of the rolling files under other names. The two background boards
    // differ only in the size passed, 200×196 and 560×480. Adding a resource means adding a row
    // here with the name the program loads.
    const Artwork artwork[] = {
        {"peltra.png", drawAppIcon},
        {"desk_bg.png", drawDeskBackdrop},
        {"desktop_layer_bg.png", [] { return drawLayerPanelBackdrop(LayerPanelLook::Desk); }},
        {"layer_bg.png", [] { return drawLayerPanelBackdrop(LayerPanelLook::FullScreen); }},
        {"fullscreen_panel.png", drawFullScreenPanel},
        {"safe_frame.png", drawSafeFrame},
        {"brusherase.png", [] { return drawBrushMask(BrushMask::Eraser); }},
        {"brushImage1.png", [] { return drawBrushMask(BrushMask::Pen); }},
        {"brushImage2.png", [] { return drawBrushMask(BrushMask::SoftBrush); }},
        {"brushImage3.png", [] { return drawBrushMask(BrushMask::Airbrush); }},
        {"brushImage4.png", [] { return drawBrushMask(BrushMask::Chalk); }},
        {"brushImage5.png", [] { return drawBrushMask(BrushMask::FlatBrush); }},
        {"brushImage6.png", [] { return drawBrushMask(BrushMask::FountainPen); }},
        {"zoom_in01.png", [] { return drawZoomCursor(ZoomCursor::In); }},
        {"zoom_out01.png", [] { return drawZoomCursor(ZoomCursor::Out); }},
        {"alert_bg.png", drawAlertCard},
        {"alert_button.png", [] { return drawAlertButton(false); }},
        {"alert_button_down.png", [] { return drawAlertButton(true); }},
        {"option_bg@2x.png", drawOptionCard},
        {"option_delete_frame@2x.png", [] { return drawFrameChoice(FrameChoice::Delete); }},
        {"option_clear_frame.png", [] { return drawFrameChoice(FrameChoice::Clear); }},
        {"repeat_bg.png", drawRepeatCard},
        {"repeat_dec.png", [] { return drawRepeatButton(RepeatSign::Minus, false); }},
        {"repeat_dec_down.png", [] { return drawRepeatButton(RepeatSign::Minus, true); }},
        {"repeat_add.png", [] { return drawRepeatButton(RepeatSign::Plus, false); }},
        {"repeat_add_down.png", [] { return drawRepeatButton(RepeatSign::Plus, true); }},
        {"scroll_h_bg.png", [] { return drawScrollPart(ScrollPart::HorizontalTrack); }},
        {"scroll_h_left.png", [] { return drawScrollPart(ScrollPart::HorizontalLeft); }},
        {"scroll_h_right.png", [] { return drawScrollPart(ScrollPart::HorizontalRight); }},
        {"scroll_h_knob.png", [] { return drawScrollPart(ScrollPart::HorizontalKnob); }},
        {"scroll_v_bg.png", [] { return drawScrollPart(ScrollPart::VerticalTrack); }},
        {"scroll_v_up.png", [] { return drawScrollPart(ScrollPart::VerticalUp); }},
        {"scroll_v_down.png", [] { return drawScrollPart(ScrollPart::VerticalDown); }},
        {"scroll_v_knob.png", [] { return drawScrollPart(ScrollPart::VerticalKnob); }},
        {"Thumbnail01.png", drawCardFrame},
        {"file_play02.png", [] { return drawCardButton(CardButton::Play); }},
        {"file_pause02.png", [] { return drawCardButton(CardButton::Pause); }},
        {"button_delete.png", drawDeleteButton},
        {"file_chosen.png", drawChosenMark},
        {"icon_background_tag.png", drawBackgroundTag},
        {"background_tag01.png", [] { return drawDeskBackgroundTag(DeskTagLook::Library); }},
        {"background_tag02.png", [] { return drawDeskBackgroundTag(DeskTagLook::Editing); }},
        {"layer_bar01.png", [] { return drawLayerBar(false); }},
        {"layer_bar02.png", [] { return drawLayerBar(true); }},
        {"button_layer_visable01.png", [] { return drawLayerVisibleToggle(true); }},
        {"button_layer_visable02.png", [] { return drawLayerVisibleToggle(false); }},
        {"navigator_bg.png", drawNavigatorBackdrop},
        {"navi_zoom_mode.png", [] { return drawNavigatorButton(NavigatorGlyph::ZoomMode, false); }},
        {"navi_zoom_mode_down.png", [] { return drawNavigatorButton(NavigatorGlyph::ZoomMode, true); }},
        {"navi_zoom_more.png", [] { return drawNavigatorButton(NavigatorGlyph::Closer, false); }},
        {"navi_zoom_more_down.png", [] { return drawNavigatorButton(NavigatorGlyph::Closer, true); }},
        {"navi_zoom_less.png", [] { return drawNavigatorButton(NavigatorGlyph::Further, false); }},
        {"navi_zoom_less_down.png", [] { return drawNavigatorButton(NavigatorGlyph::Further, true); }},
        {"slider_line_horizontal.png", [] { return drawSliderTrack(SliderAxisArt::Horizontal); }},
        {"slider_horizontal.png", [] { return drawSliderKnob(SliderAxisArt::Horizontal); }},
        {"slider_line_vertical_pure.png", [] { return drawSliderTrack(SliderAxisArt::Vertical); }},
        {"slider_vertical.png", [] { return drawSliderKnob(SliderAxisArt::Vertical); }},
        {"rolling01.png", [] { return drawRollerWheel(RollerWheelArt::Standing); }},
        {"rolling02.png", [] { return drawRollerWheel(RollerWheelArt::Back); }},
        {"rolling03.png", [] { return drawRollerWheel(RollerWheelArt::Forward); }},
        // The desk's own roller beside the paper wears the same wheel.
        {"desktop_Roller01.png", [] { return drawRollerWheel(RollerWheelArt::Standing); }},
        {"desktop_Roller02.png", [] { return drawRollerWheel(RollerWheelArt::Back); }},
        {"desktop_Roller03.png", [] { return drawRollerWheel(RollerWheelArt::Forward); }},
        {"roll_back.png", [] { return drawRollerButton(false, false); }},
        {"roll_back_down.png", [] { return drawRollerButton(false, true); }},
        {"roll_forward.png", [] { return drawRollerButton(true, false); }},
        {"roll_forward_down.png", [] { return drawRollerButton(true, true); }},
        {"button_rotate_canvas.png", drawRotateCanvasButton},
        {"Palette_panel.png", [] { return drawColorPanel(ColorPanelLook::Swatches); }},
        {"Palette_panel_background.png", [] { return drawColorPanel(ColorPanelLook::Background); }},
        {"Palette_color.png", drawColorWheel},
        {"Palette_white.png", [] { return drawWheelDisc(WheelDisc::White); }},
        {"Palette_black.png", [] { return drawWheelDisc(WheelDisc::Black); }},
        {"Palette_color_selection.png", drawColorRing},
        {"Palette_brightness.png", drawBrightnessStrip},
        {"Palette_brightness_slider.png", drawBrightnessKnob},
        {"Color_picker.png", drawEyedropperButton},
        {"color_picker_mouse.png", drawEyedropperCursor},
        {"color_swatches_bg.png", [] { return drawSwatchBar(SwatchBarLook::Desk); }},
        {"color_swatches_full_bg.png", [] { return drawSwatchBar(SwatchBarLook::FullScreen); }},
        {"color_swatch.png", drawSwatchMask},
        {"color_swatch_mark.png", drawSwatchMark},
        {"stamp_library_bar.png", drawStampBar},
        {"stamp_library_open.png", drawStampOpenMark},
        {"stamp_icon_border.png", drawStampTileBorder},
        {"stamp_delete01.png", [] { return drawStampDelete(false); }},
        {"stamp_delete02.png", [] { return drawStampDelete(true); }},
        {"swatches_list_bg.png", drawPaletteList},
        {"swatches_border.png", drawPaletteBorder},
        {"add_swatches.png", drawPaletteAddRow},
        {"swatches_button.png", drawPaletteButton},
        {"swatches_close.png", drawPaletteCloseButton},
        {"clipyard_bage01.png", [] { return drawGalleryBadge(GalleryBadge::Community); }},
        {"clipyard_bage02.png", [] { return drawGalleryBadge(GalleryBadge::Collection); }},
        {"frame_thumbnail01.png", [] { return drawTileMat(TileMat::Fresh); }},
        {"Thumbnail02.png", [] { return drawTileMat(TileMat::Selected); }},
        {"Thumbnail03.png", [] { return drawTileMat(TileMat::Opened); }},
        {"Thumbnails.png", [] { return drawTileMat(TileMat::Stack); }},
        {"repeat01.png", [] { return drawRepeatBadge(RepeatBadge::Single); }},
        {"repeat02.png", [] { return drawRepeatBadge(RepeatBadge::Repeated); }},
        {"eraser01.png", [] { return drawBrushTile(BrushMask::Eraser); }},
        {"brush01.png", [] { return drawBrushTile(BrushMask::Pen); }},
        {"brush02.png", [] { return drawBrushTile(BrushMask::SoftBrush); }},
        {"brush03.png", [] { return drawBrushTile(BrushMask::Airbrush); }},
        {"brush04.png", [] { return drawBrushTile(BrushMask::Chalk); }},
        {"brush05.png", [] { return drawBrushTile(BrushMask::FlatBrush); }},
        {"brush06.png", [] { return drawBrushTile(BrushMask::FountainPen); }},
        {"fill_tool01.png", drawFillTile},
        {"pressure_off.png", [] { return drawPressureToggle(false); }},
        {"pressure_on.png", [] { return drawPressureToggle(true); }},
        {"background_menu_bg.png", [] { return drawBackgroundBoard(QSizeF(200, 196)); }},
        {"background_library_bg.png", [] { return drawBackgroundBoard(QSizeF(560, 480)); }},
        {"background_selection.png", drawBackgroundSelection},
        {"background_explorer.png", drawBackgroundExplorer},
    };
    // A failed save is counted and the loop goes on, so one unwritable file does not stop the
    // others from being produced.
    int failures = 0;
    for (const Artwork& a : artwork) {
        const QString path = out.filePath(QString::fromLatin1(a.name));
        if (!a.draw().save(path, "PNG")) {
            std::fprintf(stderr, "peltra_artgen: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    // These generators take the folder path and return one success flag. However much each writes,
    // it adds at most one to the count.
    failures += drawBackgrounds(out.path()) ? 0 : 1;
    failures += drawStamps(out.path()) ? 0 : 1;
    // The two PDF documents are given full file paths inside the folder, with their exact names as
    // the program expects them.
    failures += drawShortcutDocument(out.filePath(QStringLiteral("Peltra for Mac shortcut.pdf"))) ? 0 : 1;
    failures += drawAccountHelpDocument(out.filePath(QStringLiteral("YoutubeIDSetting.pdf"))) ? 0 : 1;
    // The process reports only success or failure; the stderr lines tell which files failed.
    return failures == 0 ? 0 : 1;
}
