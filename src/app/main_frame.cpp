#include "app/main_frame.h"

#include <QCloseEvent>
#include <QStatusBar>
#include <QToolBar>

#include "app/command_ids.h"
#include "app/pqv120_app.h"
#include "app/pqv120_doc.h"
#include "app/pqv120_view.h"
#include "app/shell_texts.h"

namespace pqv {

CMainFrame::CMainFrame(CPQV120App& app, CPQV120Doc& document, Dialogs& dialogs,
                       QPrinter& printer)
    : app_(app), document_(document), view_(new CPQV120View(document, dialogs, printer, this)) {
  setCentralWidget(view_);
  document_.AttachView(view_);
  connect(&document_, &CPQV120Doc::titleChanged, this, &CMainFrame::ShowTitle);
  ShowTitle(document_.Title());
  view_->setFocus();
}

CMainFrame::~CMainFrame() { document_.AttachView(nullptr); }

bool CMainFrame::SendCommand(int id) {
  return view_->OnCommand(id) || document_.OnCommand(id) || OnCommand(id) ||
         app_.OnCommand(id);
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

RecentFileList& CMainFrame::RecentFiles() { return app_.RecentFiles(); }

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!document_.SaveModified()) {
    event->ignore();
    return;
  }
  view_->StopTransfers();
  event->accept();
}

void CMainFrame::ShowTitle(const QString& document_title) {
  setWindowTitle(document_title + QStringLiteral(" - ") + QString::fromUtf8(text::kWindowTitle));
}

}  // namespace pqv
