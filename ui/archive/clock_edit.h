// Date-time edits of logger clock values, as the archive's windows show them.
#pragma once

#include <QString>

#include "model/logger_clock.h"

class QDateTimeEdit;
class QWidget;

namespace dl {

// An edit over every clock value a logger can hold, without a time zone.
QDateTimeEdit* makeClockEdit(QWidget* parent);
// The edit's display format in the date order of the settings.
QString clockEditFormat(DateOrder dateOrder);

}  // namespace dl
