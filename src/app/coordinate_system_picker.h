// A coordinate system chosen by name from PROJ's list, for the 坐标系 field
// of the export and import dialogs: typing part of a name or code narrows
// the list ("114E", "CGCS2000", "4547").
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;

namespace pqv {

class CoordinateSystemPicker : public QDialog {
  Q_OBJECT

 public:
  explicit CoordinateSystemPicker(const QString& crs, QWidget* parent = nullptr);

  // Shows only the systems whose code or name holds every word of the text.
  void Narrow(const QString& text);
  QLineEdit* Search() const { return search_; }
  QListWidget* List() const { return list_; }
  // "EPSG:N" of the system selected, or empty.
  QString Chosen() const;

 private:
  QLineEdit* search_;
  QListWidget* list_;
};

// What the 坐标系 field's text stands for, shown under it: the system's name,
// "独立坐标系" for none, or that the code is unknown.
QString DescribeCrs(const QString& crs);

// A row for a dialog's form: the free-text field, a button that opens the
// picker, and the description under them, kept up to date.
QWidget* CrsFieldRow(QLineEdit* crs, QWidget* owner);

}  // namespace pqv
