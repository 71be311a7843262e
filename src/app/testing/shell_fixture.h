// A started program for the tests: the application with scripted dialogs,
// its per-user settings in a scratch directory, and helpers to reach and
// drive it.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/main_frame.h"
#include "app/pqv120_app.h"
#include "app/pqv120_doc.h"
#include "app/pqv120_view.h"
#include "app/testing/scripted_dialogs.h"
#include "app/testing/wait_for.h"
#include "serial/testing/test_host.h"

namespace pqv::test {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.isValid());
    // Nothing a test stores reaches the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch_.filePath("settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch_.filePath("settings"));
    // The same file for what is kept there without Qt (core/stored_settings.h).
    const std::string settings = scratch_.filePath("settings").toStdString();
    config_home_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", settings.c_str());
    // Nor the user's archive of transfers.
    const std::string data = scratch_.filePath("data").toStdString();
    data_home_ = std::make_unique<ScopedEnv>("XDG_DATA_HOME", data.c_str());
    local_app_data_ = std::make_unique<ScopedEnv>("LOCALAPPDATA", data.c_str());
  }

  void TearDown() override { app_.reset(); }

  // Starts the program as the command line would, with the arguments given.
  bool Start(const QStringList& arguments = {}) {
    app_ = std::make_unique<CPQV120App>(dialogs_);
    return app_->InitInstance(arguments);
  }

  CPQV120App& App() { return *app_; }
  CMainFrame& Frame() { return *app_->MainFrame(); }
  CPQV120View& View() { return Frame().View(); }
  CPQV120Doc& Doc() { return *app_->Document(); }
  std::string Text() { return View().Window().Text(); }
  bool Send(int id) { return Frame().SendCommand(id); }

  // A file in the scratch directory.
  QString PathOf(const QString& name) const { return scratch_.filePath(name); }
  QString WriteFile(const QString& name, const std::string& bytes) const {
    QString path = PathOf(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }
  static std::string ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }

  ScriptedDialogs dialogs_;

 private:
  QTemporaryDir scratch_;
  std::unique_ptr<ScopedEnv> data_home_, local_app_data_, config_home_;
  std::unique_ptr<CPQV120App> app_;
};

}  // namespace pqv::test
