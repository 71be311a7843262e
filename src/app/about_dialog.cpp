#include "app/about_dialog.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include <string_view>

#include "app/app_icons.h"
#include "core/version.h"
#include "settings/dialog_units.h"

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

  // What the Help menu's prompt promises: the version and the copyright; and the licence.
  auto* version = new QLabel(QString::fromUtf8(AboutVersionText()), this);
  version->setGeometry(units.Rect(40, 30, 120, 8));
  auto* copyright = new QLabel(QString::fromUtf8(AboutCopyrightText()), this);
  copyright->setGeometry(units.Rect(40, 45, 130, 8));
  auto* licence = new QLabel(QStringLiteral("许可证: ") + QString::fromUtf8(kLicence), this);
  licence->setGeometry(units.Rect(40, 56, 130, 8));

  // Enter presses the default button; Esc and the close box reject: all close.
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  ok->setGeometry(units.Rect(178, 12, 50, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

std::string AboutVersionText() { return std::string("版本 ") + kVersion; }

std::string AboutCopyrightText() {
  // The same notice as --version gives, its first word in Chinese.
  std::string notice = kCopyright;
  constexpr std::string_view kWord = "Copyright";
  if (notice.starts_with(kWord)) notice.replace(0, kWord.size(), "版权所有");
  return notice;
}

void RunAboutDialog(QWidget* owner) {
  CAboutDlg dialog(owner);
  dialog.exec();
}

}  // namespace pqv
