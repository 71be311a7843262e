#include "app/main_frame.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/app_icons.h"
#include "app/archive_commands.h"
#include "kinds/command_ids.h"
#include "app/dialogs.h"
#include "app/frame_ui.h"
#include "app/line_check_dialog.h"
#include "app/points_commands.h"
#include "app/points_plan_dock.h"
#include "app/port_mapping_dialog.h"
#include "app/recent_file_list.h"
#include "app/pqv120_app.h"
#include "app/pqv120_doc.h"
#include "app/pqv120_view.h"
#include "app/shell_texts.h"
#include "app/transform_commands.h"
#include "app/transfer_progress_pane.h"
#include "serial/port_mapping.h"

namespace pqv {
namespace {

// Often enough that the seconds since the last byte count up one by one.
constexpr int kProgressPollMilliseconds = 250;

}  // namespace

CMainFrame::CMainFrame(CPQV120App& app, CPQV120Doc& document, Dialogs& dialogs,
                       QPrinter& printer)
    : app_(app),
      document_(document),
      dialogs_(dialogs),
      view_(new CPQV120View(document, dialogs, printer, this)),
      ui_(new FrameUi(this, [this](int id) { SendCommand(id); })) {
  setWindowIcon(ApplicationIcon());
  resize(800, 560);  // room for the whole menu bar and a page of records
  setCentralWidget(view_);
  ui_->AppendMenuItem(Popup::kCommunication, cmd::kLineCheck, QString::fromUtf8(kLineCheckMenuText),
                      QString::fromUtf8(kLineCheckPrompt));
  ui_->AppendMenuItem(Popup::kCommunication, cmd::kPortMapping, QString::fromUtf8(kPortMappingMenuText),
                      QString::fromUtf8(kPortMappingPrompt), false);
  points_ = new PointsCommands(*this, *view_, dialogs, *ui_);
  points_->PlanDock().document_path = [this] { return document_.PathName(); };
  archive_ = new ArchiveCommands(*this, *view_, dialogs, *ui_);
  transform_ = new TransformCommands(*this, *view_, dialogs, *ui_, points_->PlanDock());
  ui_->SetRecentFiles(RecentFiles().Files());
  connect(&RecentFiles(), &RecentFileList::changed, ui_, &FrameUi::SetRecentFiles);
  FollowEditState();
  FollowTransfers();
  // A refusal stands until the next change of the text that succeeds.
  connect(view_, &ByteTextEdit::refused, ui_, [this](const QString& why) {
    ui_->ShowMessage(why);
    refusal_shown_ = why;
  });
  connect(view_, &ByteTextEdit::contentChanged, ui_, [this] {
    if (refusal_shown_.isEmpty()) return;
    if (ui_->MessageText() == refusal_shown_) ui_->ShowIdle();
    refusal_shown_.clear();
  });
  document_.AttachView(view_);
  connect(&document_, &CPQV120Doc::titleChanged, this, &CMainFrame::ShowTitle);
  ShowTitle(document_.Title());
  view_->setFocus();
}

CMainFrame::~CMainFrame() { document_.AttachView(nullptr); }

bool CMainFrame::SendCommand(int id) {
  return view_->OnCommand(id) || points_->OnCommand(id) || archive_->OnCommand(id) ||
         transform_->OnCommand(id) || document_.OnCommand(id) || OnCommand(id) || app_.OnCommand(id);
}

bool CMainFrame::OnCommand(int id) {
  switch (id) {
    case cmd::kViewToolbar:
      for (QToolBar* bar : findChildren<QToolBar*>()) bar->setVisible(bar->isHidden());
      return true;
    case cmd::kViewStatusBar:
      statusBar()->setVisible(statusBar()->isHidden());
      return true;
    case cmd::kNextPane:
    case cmd::kPrevPane:
      return true;
    default:
      return false;
  }
}

// Undo, Cut, Copy and Paste are grayed, with their keys, when they can do nothing.
void CMainFrame::FollowEditState() {
  auto enable_copy = [this](bool available) {
    ui_->SetCommandEnabled(cmd::kEditCut, available);
    ui_->SetCommandEnabled(cmd::kEditCopy, available);
  };
  auto enable_paste = [this] {
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    ui_->SetCommandEnabled(cmd::kEditPaste, clipboard != nullptr && clipboard->hasText());
  };
  connect(view_, &QPlainTextEdit::copyAvailable, this, enable_copy);
  connect(view_, &QPlainTextEdit::undoAvailable, this,
          [this](bool available) { ui_->SetCommandEnabled(cmd::kEditUndo, available); });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, enable_paste);
  enable_copy(view_->textCursor().hasSelection());
  ui_->SetCommandEnabled(cmd::kEditUndo, view_->document()->isUndoAvailable());
  enable_paste();
}

// The progress pane follows the running transfers: at once when one starts or
// ends, and by polling while any runs, so that the transfer threads never wait
// for it.
void CMainFrame::FollowTransfers() {
  TransferProgressPane* pane = ui_->TransferPane();
  auto* poll = new QTimer(this);
  poll->setInterval(kProgressPollMilliseconds);
  auto refresh = [this, pane, poll] {
    const std::size_t running = view_->RunningTransfers();
    // Behind a transfer's message box the progress stands still, as its thread does.
    if (running > 0 && view_->TransferNoticeShowing() && pane->isVisible()) return;
    pane->ShowProgress(view_->TransferProgress(), running);
    if (running == 0) poll->stop();
    else if (!poll->isActive()) poll->start();
  };
  connect(poll, &QTimer::timeout, this, refresh);
  connect(view_, &CPQV120View::transfersChanged, this, refresh);
  connect(view_, &CPQV120View::transferNoticeComing, this, refresh);
  connect(pane, &TransferProgressPane::stopClicked, this, [this, refresh] {
    // A transfer that ended on its own before the pane caught up was not stopped.
    if (view_->RunningTransfers() > 0) {
      view_->CancelTransfers();
      ui_->ShowMessage(QString::fromUtf8(text::kTransferStopped));
    }
    refresh();
  });
}

RecentFileList& CMainFrame::RecentFiles() { return app_.RecentFiles(); }

void CMainFrame::closeEvent(QCloseEvent* event) {
  // A running transfer is said first; going on stops it before the save
  // question, so that what is saved is what it left in the window.
  if (view_->RunningTransfers() > 0) {
    MessageBoxRequest question{QString::fromUtf8(text::kNoticeCaption),
                               QString::fromUtf8(text::kTransferRunningQuestion),
                               MessageButtons::kYesNo, MessageIcon::kNone, {}};
    if (dialogs_.ShowMessage(view_, question) != MessageAnswer::kYes) {
      event->ignore();
      return;
    }
    view_->CancelTransfers();
    ui_->ShowMessage(QString::fromUtf8(text::kTransferStopped));
  }
  if (!document_.SaveModified()) {
    event->ignore();
    return;
  }
  view_->StopTransfers();
  event->accept();
}

void CMainFrame::ShowTitle(const QString& document_title) {
  // Qt reads "[*]" as its modified mark; doubled, it shows as written.
  QString shown = document_title;
  shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(shown + QStringLiteral(" - ") + QString::fromUtf8(text::kWindowTitle));
}

}  // namespace pqv
