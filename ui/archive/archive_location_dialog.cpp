/*
 * Asks for the archive's location and lets the dialog close with Ok only when the text is empty or
 * ArchiveLocation::parse takes it. The caller reads location() afterwards; nothing is stored or
 * opened here.
 */
#include "ui/archive/archive_location_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "archive/archive.h"

namespace dl {

ArchiveLocationDialog::ArchiveLocationDialog(const QString& current, const QString& defaultPath, const QString& note,
                                             QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("archiveLocationDialog"));
  setWindowTitle(tr("Archive location"));
  auto* layout = new QVBoxLayout(this);
  if (!note.isEmpty()) {
    auto* noteLine = new QLabel(note, this);
    noteLine->setWordWrap(true);
    layout->addWidget(noteLine);
  }
  layout->addWidget(new QLabel(tr("An archive file, or a shared database as postgresql://[user@]host[:port]/database."
                                  "\nLeave it empty for the default file."),
                               this));
  edit_ = new QLineEdit(current, this);
  edit_->setObjectName(QStringLiteral("archiveLocationEdit"));
  // The default path is only a hint: it shows while the box is empty and is not part of its text,
  // so location() still returns an empty string.
  edit_->setPlaceholderText(defaultPath);
  edit_->setClearButtonEnabled(true);
  edit_->setMinimumWidth(520);
  layout->addWidget(edit_);
  auto* passwordNote = new QLabel(tr("The program never asks for a database password and never keeps one: "
                                     "the database client takes it from PGPASSWORD or ~/.pgpass."),
                                  this);
  passwordNote->setWordWrap(true);
  layout->addWidget(passwordNote);
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("archiveLocationProblem"));
  problem_->setStyleSheet(QStringLiteral("color: #c00000;"));
  problem_->setWordWrap(true);
  problem_->hide();
  layout->addWidget(problem_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Ok must lead to this class's accept(), where the text is checked; Cancel closes without a
  // check.
  connect(buttons, &QDialogButtonBox::accepted, this, &ArchiveLocationDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QString ArchiveLocationDialog::location() const { return edit_->text().trimmed(); }

// An empty text means the default file and skips the parser. On a refusal the base accept() is not
// called, so the dialog stays open with the typed text and the parser's reason, and the next Ok
// checks afresh.
void ArchiveLocationDialog::accept() {
  const QString text = location();
  std::string why;
  if (!text.isEmpty() && !ArchiveLocation::parse(text.toStdString(), &why)) {
    problem_->setText(QString::fromStdString(why));
    problem_->show();
    return;
  }
  QDialog::accept();
}

}  // namespace dl
