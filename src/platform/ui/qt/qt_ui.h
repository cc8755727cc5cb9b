#pragma once
// The Ui of the desktop program: Qt's message boxes, file dialogs, input box and clipboard. A form is shown
// by the Qt dialog registered for its type.

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "platform/ui/ui.h"

namespace lf {

class QtUi : public Ui {
 public:
  QtUi() = default;

  // The window dialogs are centred on, and the status bar label (lblStatusBar).
  void SetParentWindow(QWidget* parent) { parent_ = parent; }
  void SetStatusLabel(QLabel* label) { statusLabel_ = label; }
  // The Qt dialog for forms of type F (exactly that type): show runs it modally over parent and returns
  // when it was closed. A later registration for the same type replaces the earlier one.
  template <typename F>
  void RegisterForm(std::function<void(F& form, QWidget* parent)> show) {
    static_assert(std::is_base_of_v<Form, F>, "a form derives from Form");
    forms_[std::type_index(typeid(F))] = [show = std::move(show)](Form& form, QWidget* parent) {
      show(static_cast<F&>(form), parent);
    };
  }
  bool HasForm(const Form& form) const { return forms_.count(std::type_index(typeid(form))) != 0; }

  MsgAnswer MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                       MsgButtons buttons) override;
  std::optional<FileDialogAnswer> FileDialog(const FileDialogRequest& request) override;
  std::string LineInputBox(const std::string& prompt, const std::string& title,
                           const std::string& defaultText) override;
  // Throws std::logic_error when no dialog is registered for the form's type: a form the program asks for
  // but cannot show is a fault of the program, and the calling command reports it.
  void ShowModal(Form& form) override;
  void SetBusy(bool busy) override;
  void Beep() override;
  bool SetClipboardText(const std::string& text) override;
  std::optional<std::string> ClipboardText() override;
  bool SetClipboardCells(const ClipboardCells& cells) override;
  std::optional<ClipboardCells> ReadClipboardCells() override;
  void ProcessEvents() override;
  void SetStatusText(const std::string& text) override;

 private:
  QPointer<QWidget> parent_;
  QPointer<QLabel> statusLabel_;
  std::map<std::type_index, std::function<void(Form&, QWidget*)>> forms_;
  int busyDepth_ = 0;
};

// The design's filter text ("Lexicon Files (*.lex)|*.lex|All Files (*.*)|*.*") as Qt's name filters.
QStringList QtNameFilters(const std::string& filter);

}  // namespace lf
