// Dialogs for the tests: records every message box, answers questions from a
// script, and picks files and printers as told, without a person.
#pragma once

#include <gtest/gtest.h>

#include <QPrinter>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "app/dialogs.h"
#include "core/comm_settings.h"

namespace pqv::test {

class ScriptedDialogs : public Dialogs {
 public:
  std::vector<MessageBoxRequest> messages;  // every box shown, in order
  std::deque<MessageAnswer> answers;        // for the questions, in order
  // Runs while a box is "up", before it is answered.
  std::function<void(const MessageBoxRequest&)> on_message;
  std::deque<QString> files_to_open;  // empty string: the user cancels
  std::deque<QString> files_to_save;
  QString print_to_pdf;  // where the print dialog sends the pages; empty: cancel
  int previews = 0;
  // The settings dialog: the values OK gives back, or none for Cancel.
  std::function<bool(CommSettings*)> comm_settings_dialog;
  int port_mapping_dialogs = 0;
  // The line check: the suggestion 应用 gives back, or none for 关闭.
  std::function<bool(const CommSettings&, CommSettings*)> line_check_dialog;

  MessageAnswer ShowMessage(QWidget*, const MessageBoxRequest& request) override {
    messages.push_back(request);
    if (on_message) on_message(request);
    if (request.buttons == MessageButtons::kOk) return MessageAnswer::kOk;
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << request.text.toStdString();
      return request.buttons == MessageButtons::kYesNoCancel ? MessageAnswer::kCancel
                                                             : MessageAnswer::kNo;
    }
    MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  // Where the open dialogs started, and what the save dialogs suggested.
  std::vector<QString> open_folders;
  std::vector<QString> save_suggestions;
  // The filters the save dialogs offered, and those the user picks (the
  // first offered when none is given).
  std::vector<QString> save_filters;
  std::deque<QString> filters_to_choose;

  QString ChooseFileToOpen(QWidget*, const QString& folder, const QString&) override {
    open_folders.push_back(folder);
    return Next(files_to_open);
  }
  QString ChooseFileToSave(QWidget*, const QString& suggested, const QString& filter,
                           QString* chosen_filter = nullptr) override {
    save_suggestions.push_back(suggested);
    save_filters.push_back(filter);
    if (chosen_filter) {
      *chosen_filter = filters_to_choose.empty() ? filter.section(QStringLiteral(";;"), 0, 0)
                                                 : filters_to_choose.front();
      if (!filters_to_choose.empty()) filters_to_choose.pop_front();
    }
    return Next(files_to_save);
  }

  bool ChoosePrinter(QWidget*, QPrinter& printer) override {
    if (print_to_pdf.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(print_to_pdf);
    return true;
  }
  bool SetUpPrinter(QWidget*, QPrinter&) override { return true; }
  void PreviewPrint(QWidget*, QPrinter& printer,
                    const std::function<void(QPrinter*)>& paint) override {
    ++previews;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(print_to_pdf);
    paint(&printer);
  }

  bool RunCommSettings(QWidget*, CommSettings* settings) override {
    if (!comm_settings_dialog) {
      ADD_FAILURE() << "unexpected settings dialog";
      return false;
    }
    return comm_settings_dialog(settings);
  }
  bool RunPortMapping(QWidget*) override {
    ++port_mapping_dialogs;
    return false;
  }
  bool RunLineCheck(QWidget*, const CommSettings& settings, CommSettings* suggested) override {
    return line_check_dialog && line_check_dialog(settings, suggested);
  }

  // The texts of the boxes shown so far.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& m : messages) texts.push_back(m.text.toStdString());
    return texts;
  }

 private:
  static QString Next(std::deque<QString>& queue) {
    if (queue.empty()) {
      ADD_FAILURE() << "unexpected file dialog";
      return {};
    }
    QString next = queue.front();
    queue.pop_front();
    return next;
  }
};

}  // namespace pqv::test
