#pragma once

class QObject;

// Text fields keep the keys typed into them: a window's single-key shortcuts leave them alone.
namespace TextInput {

// Whether `receiver` is a field that takes typed text (a line, a text area or a spin box).
bool takesText(const QObject* receiver);

}  // namespace TextInput
