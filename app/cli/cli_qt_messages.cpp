#include "app/cli/cli_qt_messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace dl::cli {

namespace {

QtMessageHandler qtHandler = nullptr;

void filterQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg && isQuietQtMessage(message.toUtf8().toStdString())) return;
  if (qtHandler) qtHandler(type, context, message);
}

}  // namespace

bool isQuietQtMessage(std::string_view message) {
  static constexpr std::string_view kQuiet[] = {
      "XDG_RUNTIME_DIR",                     // QStandardPaths, for the offscreen platform of the report
      "Unable to free statement",            // the PostgreSQL driver cleaning up after a lost connection
      "QSqlQuery::exec: database not open",  // a statement after the connection was lost
  };
  for (const std::string_view quiet : kQuiet)
    if (message.find(quiet) != std::string_view::npos) return true;
  return false;
}

void quietQtMessages() { qtHandler = qInstallMessageHandler(filterQtMessage); }

}  // namespace dl::cli
