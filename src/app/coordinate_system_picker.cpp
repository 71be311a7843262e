/*
 * Lets the user pick a coordinate system from a searchable list, and gives forms a row that joins
 * a free-text field to that dialog. The list is filled once; searching hides items instead of
 * removing them, and each item carries its EPSG code as data, so the answer does not depend on the
 * text shown. The choice is written back into the field, whose change signal then refreshes the
 * description under it.
 */
#include "app/coordinate_system_picker.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/points_file_choices.h"
#include "export/coordinate_system_list.h"

namespace pqv {
namespace {

// Narrow searches this very text, so words from the area match too, not just the code and the
// name.
QString Entry(const KnownCoordinateSystem& system) {
  QString entry = QStringLiteral("EPSG:%1  %2").arg(system.epsg).arg(QString::fromStdString(system.name));
  if (!system.area.empty()) entry += QStringLiteral("  (%1)").arg(QString::fromStdString(system.area));
  return entry;
}

}  // namespace

CoordinateSystemPicker::CoordinateSystemPicker(const QString& crs, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("选择坐标系"));
  search_ = new QLineEdit;
  search_->setPlaceholderText(QStringLiteral("按名称或代码查找, 如 CGCS2000 114E"));
  search_->setClearButtonEnabled(true);
  list_ = new QListWidget;
  CoordinateSystem current;
  std::string ignored;
  // Serves only to preselect the field's present system; a text that cannot be parsed brings no
  // message here, because DescribeCrs already reports it under the field.
  ParseCoordinateSystem(CrsText(crs).toStdString(), &current, &ignored);
  for (const KnownCoordinateSystem& system : KnownCoordinateSystems()) {
    // Given list_ as its parent, the item appends itself to the list, which then owns it.
    auto* item = new QListWidgetItem(Entry(system), list_);
    item->setData(Qt::UserRole, system.epsg);
    if (system.epsg == current.epsg) list_->setCurrentItem(item);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(search_, &QLineEdit::textChanged, this, &CoordinateSystemPicker::Narrow);
  auto* column = new QVBoxLayout(this);
  column->addWidget(search_);
  column->addWidget(list_, 1);
  column->addWidget(buttons);
  resize(640, 480);
  if (list_->currentItem()) list_->scrollToItem(list_->currentItem());
}

// The words may stand in any order and case, but all must occur. An empty search has no words, so
// every item is shown again.
void CoordinateSystemPicker::Narrow(const QString& text) {
  const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    bool shown = true;
    for (const QString& word : words) shown = shown && item->text().contains(word, Qt::CaseInsensitive);
    item->setHidden(!shown);
    if (shown && !first) first = item;
  }
  // A selection that is still visible is kept; otherwise the first match takes its place. With no
  // match first is null, and Chosen returns an empty string.
  if (list_->currentItem() == nullptr || list_->currentItem()->isHidden()) list_->setCurrentItem(first);
}

QString CoordinateSystemPicker::Chosen() const {
  const QListWidgetItem* item = list_->currentItem();
  // OK can be pressed while nothing matches, so a hidden item must not count as chosen.
  if (!item || item->isHidden()) return {};
  return QStringLiteral("EPSG:%1").arg(item->data(Qt::UserRole).toInt());
}

QString DescribeCrs(const QString& crs) {
  // Blank text is answered before parsing, so that an empty field reads as a local system and not
  // as a mistake.
  if (crs.trimmed().isEmpty()) return QStringLiteral("独立坐标系 (不换算)");
  CoordinateSystem system;
  std::string ignored;
  if (!ParseCoordinateSystem(CrsText(crs).toStdString(), &system, &ignored)) {
    return QStringLiteral("请填写 EPSG 代码, 如 4547");
  }
  if (system.IsLocal()) return QStringLiteral("独立坐标系 (不换算)");
  const KnownCoordinateSystem* known = FindKnownCoordinateSystem(system.epsg);
  if (!known) return QStringLiteral("PROJ 不认识 EPSG:%1").arg(system.epsg);
  return QString::fromStdString(known->name);
}

// The row takes crs over as a child through its layout and is returned without a parent, so the
// caller has to place it in a layout of its own.
QWidget* CrsFieldRow(QLineEdit* crs, QWidget* owner) {
  auto* row = new QWidget;
  auto* column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  auto* line = new QHBoxLayout;
  line->addWidget(crs, 1);
  auto* choose = new QPushButton(QStringLiteral("选择..."));
  choose->setObjectName(QStringLiteral("chooseCrs"));
  line->addWidget(choose);
  column->addLayout(line);
  auto* name = new QLabel(DescribeCrs(crs->text()));
  name->setObjectName(QStringLiteral("crsName"));
  column->addWidget(name);
  QObject::connect(crs, &QLineEdit::textChanged, name,
                   [name](const QString& text) { name->setText(DescribeCrs(text)); });
  // owner is the connection's context as well as the picker's parent, so it must not be null.
  QObject::connect(choose, &QPushButton::clicked, owner, [crs, owner] {
    CoordinateSystemPicker picker(crs->text(), owner);
    // OK without a visible selection leaves the field as it was.
    if (picker.exec() == QDialog::Accepted && !picker.Chosen().isEmpty()) crs->setText(picker.Chosen());
  });
  return row;
}

}  // namespace pqv
