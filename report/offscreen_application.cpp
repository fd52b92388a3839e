/*
 * Chooses the platform before constructing QApplication, which reads the variable while starting
 * up; a value already set is kept.
 */
#include "report/offscreen_application.h"

#include <QApplication>

namespace dl {

OffscreenApplication::OffscreenApplication(const char* programName) : name_(programName) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  argv_[0] = name_.data();
  app_ = std::make_unique<QApplication>(argc_, argv_);
}

OffscreenApplication::~OffscreenApplication() = default;

}  // namespace dl
