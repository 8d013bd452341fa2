// ModelViewController: the speed slider's answers. The bar offers whole frames per second; the project keeps
// frames per second divided by 12, and the label reads the speed the project keeps.

#include "editor/ModelViewController.h"

#include "editor/PlaybackSpeed.h"
#include "model/ProjectDataModel.h"
#include "panels/Slider.h"

#include <QLabel>

void ModelViewController::sliderDidBeginSlider(Slider*, float)
{
    // The value before the press: a press alone keeps the speed, as an earlier file's speed between two
    // whole numbers is kept until the bar is moved.
}

void ModelViewController::sliderValueDidChanged(Slider*, float value)
{
    setFramesPerSecond(value, false);
}

void ModelViewController::sliderDidFinishSlider(Slider*, float value)
{
    // Written once the drag ends rather than at every step of it; a speed kept in memory alone would be
    // lost with a crash.
    setFramesPerSecond(value, true);
}

void ModelViewController::setFramesPerSecond(float barValue, bool save)
{
    // Without a project there is no speed to set, nor one to show.
    if (!m_prjModel)
        return;
    const int framesPerSecond = PlaybackSpeed::framesPerSecondAt(barValue);
    const float speed = PlaybackSpeed::speedFor(framesPerSecond);
    m_prjModel->setAnimationSpeed(speed);
    m_outlets.fpsMark->setText(PlaybackSpeed::label(speed));
    // The knob stands on the whole number it set, so that the bar, the label and the speed agree.
    m_outlets.fpsSliderBar->setValue(static_cast<float>(framesPerSecond));
    if (save)
        m_prjModel->saveDataInBackground();
}
