// Archive > Location: where the archive lives, kept as the user's preference. A
// path of an SQLite file, or a PostgreSQL URL; empty for the default file. No
// password is asked for or kept: the database client takes it from PGPASSWORD or
// ~/.pgpass.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace dl {

class ArchiveLocationDialog : public QDialog {
  Q_OBJECT

 public:
  // `current`: the preference as it is (empty: the default); `defaultPath`: the
  // default file, shown as the empty box's hint; `note`: a line above the box
  // (this run's --archive), or empty.
  ArchiveLocationDialog(const QString& current, const QString& defaultPath, const QString& note,
                        QWidget* parent = nullptr);

  // What the user chose, trimmed; empty for the default.
  QString location() const;
  QLineEdit* edit() const { return edit_; }
  QLabel* problemLine() const { return problem_; }

  // A location that cannot be used (a URL with a password in it, a malformed URL)
  // is refused with the reason, and the dialog stays open.
  void accept() override;

 private:
  QLineEdit* edit_ = nullptr;
  QLabel* problem_ = nullptr;
};

}  // namespace dl
