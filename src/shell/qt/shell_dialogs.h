#pragma once
// The Qt dialogs of the shell's forms, registered with the desktop program's Ui.

class QDialog;
class QWidget;

namespace lf {

class QtUi;
class AboutBoxForm;
class ViewTextForm;

void RegisterShellDialogs(QtUi& ui);

// The about box's window for a loaded form; without its OK button when the form is the splash.
QDialog* MakeAboutDialog(const AboutBoxForm& form, QWidget* parent);
// The text viewer's window for a form: the text read-only, OK closing it on Enter or Esc.
QDialog* MakeViewTextDialog(const ViewTextForm& form, QWidget* parent);

}  // namespace lf
