#include "app/app_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "kinds/command_ids.h"

// The images are compiled into this static library; nothing else refers to
// them, so they are registered here, outside any namespace.
static void RegisterToolbarImages() { Q_INIT_RESOURCE(frame_icons); }

namespace pqv {
namespace {

const char* ToolbarImageName(int command_id) {
  switch (command_id) {
    case cmd::kFileNew: return "file_new";
    case cmd::kFileOpen: return "file_open";
    case cmd::kFileSave: return "file_save";
    case cmd::kEditCut: return "edit_cut";
    case cmd::kEditCopy: return "edit_copy";
    case cmd::kEditPaste: return "edit_paste";
    case cmd::kFilePrint: return "file_print";
    case cmd::kAppAbout: return "app_about";
    default: return nullptr;
  }
}

// Drawn on a 32 x 32 grid, scaled to the size asked for.
QPixmap DrawTotalStation(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 32.0, size / 32.0);

  // Sky behind the instrument.
  QLinearGradient sky(0, 0, 0, 32);
  sky.setColorAt(0, QColor(0x3A, 0x7B, 0xD5));
  sky.setColorAt(1, QColor(0x1B, 0x3F, 0x7A));
  painter.setPen(Qt::NoPen);
  painter.setBrush(sky);
  painter.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);

  // Tripod: three wooden legs from the head down to the ground.
  QPen leg(QColor(0xC8, 0x8A, 0x3C), 2.2, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(leg);
  painter.drawLine(QPointF(16, 19), QPointF(6.5, 30));
  painter.drawLine(QPointF(16, 19), QPointF(25.5, 30));
  painter.drawLine(QPointF(16, 19), QPointF(16, 30));

  // Tripod head and levelling base.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x40, 0x40, 0x48));
  painter.drawRect(QRectF(10, 17, 12, 2.5));

  // The instrument: a yellow standard carrying the telescope.
  painter.setBrush(QColor(0xF5, 0xC8, 0x2A));
  painter.setPen(QPen(QColor(0x5A, 0x45, 0x10), 0.8));
  painter.drawRoundedRect(QRectF(10.5, 5, 11, 12), 2, 2);

  // Telescope: dark barrel with a bright objective lens.
  painter.setBrush(QColor(0x2A, 0x2A, 0x30));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(16, 9.5), 3.6, 3.6);
  painter.setBrush(QColor(0x9F, 0xE0, 0xFF));
  painter.drawEllipse(QPointF(16, 9.5), 1.6, 1.6);

  // Keypad display.
  painter.setBrush(QColor(0x7C, 0xD0, 0x7A));
  painter.drawRect(QRectF(12.5, 13.8, 7, 2));

  // A sighting line to the target.
  painter.setPen(QPen(QColor(0xFF, 0x60, 0x50), 1.0, Qt::DashLine));
  painter.drawLine(QPointF(19.6, 9.5), QPointF(30, 6));
  return pixmap;
}

}  // namespace

QIcon ToolbarIcon(int command_id) {
  const char* name = ToolbarImageName(command_id);
  if (name == nullptr) return QIcon();
  static const bool registered = (RegisterToolbarImages(), true);
  (void)registered;
  return QIcon(QPixmap(QStringLiteral(":/icons/%1.xpm").arg(QLatin1String(name))));
}

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(DrawTotalStation(size));
  return icon;
}

}  // namespace pqv
