#pragma once
// Small pieces every dialog of the shell builds its widgets from: a label that is the buddy of its control
// (so its access key moves there and a screen reader names the control by it), a named button that never
// takes Enter as the default, a named check box and drop-down list, and a drop-down list filled from a
// form's list.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "platform/ui/form_controls.h"
#include "platform/ui/qt/spoken_caption.h"

namespace lf {

inline QLabel* BuddyLabel(const char* name, const char* caption, QWidget* control, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setBuddy(control);
  control->setAccessibleName(SpokenCaption(QString::fromUtf8(caption)));
  return label;
}

inline QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

inline QCheckBox* Check(const char* name, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

inline QComboBox* Combo(const char* name, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  return combo;
}

inline void FillCombo(QComboBox* combo, const ListControl& list) {
  combo->clear();
  for (const auto& item : list.items) combo->addItem(QString::fromStdString(item));
  combo->setCurrentIndex(list.ListIndex);
}

}  // namespace lf
