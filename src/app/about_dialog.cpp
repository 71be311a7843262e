#include "app/about_dialog.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "app/app_icons.h"
#include "app/dialog_units.h"

namespace pqv {

CAboutDlg::CAboutDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("关于 岚曜全站仪传输软件"));
  QFont song = font();
  song.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), song.family()});
  song.setPointSize(9);
  setFont(song);
  DialogUnits units(font());
  setFixedSize(units.Size(235, 68));

  auto* icon = new QLabel(this);
  icon->setGeometry(units.Rect(11, 14, 21, 21));
  icon->setPixmap(ApplicationIcon().pixmap(icon->size()));

  auto* text = new QLabel(QStringLiteral("岚曜 TQX 系列全站仪传输软件"), this);
  text->setGeometry(units.Rect(40, 15, 120, 8));

  // Enter presses the default button; Esc and the close box reject: all close.
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  ok->setGeometry(units.Rect(178, 12, 50, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void RunAboutDialog(QWidget* owner) {
  CAboutDlg dialog(owner);
  dialog.exec();
}

}  // namespace pqv
