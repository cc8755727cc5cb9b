#pragma once
// A caption as a screen reader says it, for the accessible name of the control it labels: without the
// access key's "&" and a closing ":".

#include <QChar>
#include <QString>

namespace lf {

inline QString SpokenCaption(QString caption) {
  caption.remove(QLatin1Char('&'));
  if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  return caption.trimmed();
}

}  // namespace lf
