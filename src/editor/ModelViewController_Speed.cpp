// ModelViewController: the speed slider's answers. The project keeps frames per second divided by 12.

#include "editor/ModelViewController.h"

#include "model/ProjectDataModel.h"
#include "panels/Slider.h"

#include <QLabel>

void ModelViewController::sliderDidBeginSlider(Slider*, float value)
{
    setFramesPerSecond(value, false);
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

void ModelViewController::setFramesPerSecond(float framesPerSecond, bool save)
{
    // Without a project there is no speed to set, nor one to show.
    if (!m_prjModel)
        return;
    constexpr float kFramesPerSpeedUnit = 12.0f;
    m_outlets.fpsMark->setText(QString::asprintf("%.0f FPS", static_cast<double>(framesPerSecond)));
    m_prjModel->setAnimationSpeed(framesPerSecond / kFramesPerSpeedUnit);
    if (save)
        m_prjModel->saveDataInBackground();
}
