#pragma once
// The line input box: a prompt, one line of text, OK (enabled only while the line holds something) and
// Cancel. The result is the confirmed text, or empty text when the user cancelled.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lf {

class LineInputDialog : public QDialog {
 public:
  LineInputDialog(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent);

  // The text of the line after OK; empty after Cancel, even when the line held text.
  QString Result() const;

 private:
  QLabel* label_;
  QLineEdit* text_;
  QPushButton* ok_;
};

}  // namespace lf
