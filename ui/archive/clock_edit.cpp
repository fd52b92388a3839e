#include "ui/archive/clock_edit.h"

#include <QDateTimeEdit>

#include "model/logger_clock.h"
#include "ui/archive/archive_texts.h"

namespace dl {

QString clockEditFormat(DateOrder dateOrder) {
  switch (dateOrder) {
    case DateOrder::MonthDayYear: return QStringLiteral("MM-dd-yyyy HH:mm:ss");
    case DateOrder::DayMonthYear: return QStringLiteral("dd-MM-yyyy HH:mm:ss");
    default: return QStringLiteral("yyyy-MM-dd HH:mm:ss");
  }
}

QDateTimeEdit* makeClockEdit(QWidget* parent) {
  auto* e = new QDateTimeEdit(parent);
  // Clock values carry no time zone; UTC keeps every wall-clock time reachable.
  e->setTimeSpec(Qt::UTC);
  e->setCalendarPopup(true);
  e->setDateTimeRange(clockDateTime(0), clockDateTime(kClockDecodeLimit));
  return e;
}

}  // namespace dl
