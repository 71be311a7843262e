// The hand-over between the transfer threads and the user-interface thread,
// and stopping them while they keep asking for it.
#include "app/ui_dispatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>

#include "app/testing/wait_for.h"
#include "app/transfer_threads.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

TEST(UiDispatcher, RunsEveryRequestOnItsThreadInOrderWhileTheCallerWaits) {
  UiDispatcher dispatcher;
  TransferThreads threads;
  std::vector<int> done;  // touched on this thread only
  std::atomic<bool> finished{false};
  QThread* ui = QThread::currentThread();
  ASSERT_TRUE(threads.Start(
      [&](CancelToken&) {
        for (int i = 0; i < 100; ++i) {
          auto here = std::make_shared<bool>(false);
          ASSERT_TRUE(dispatcher.Run([&done, here, ui, i] {
            *here = QThread::currentThread() == ui;
            done.push_back(i);
          }));
          ASSERT_TRUE(*here);  // ran, and ran there, before Run returned
        }
      },
      [&] { finished = true; }));
  ASSERT_TRUE(test::WaitFor([&] { return finished.load(); }));
  ASSERT_EQ(done.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(done[i], i);
  threads.JoinFinished();
  EXPECT_EQ(threads.Running(), 0u);
}

TEST(UiDispatcher, StoppingReleasesThreadsThatWaitOrKeepAsking) {
  auto dispatcher = std::make_unique<UiDispatcher>();
  TransferThreads threads;
  std::atomic<int> asked{0};
  std::atomic<int> refused{0};
  for (int t = 0; t < 3; ++t) {
    threads.Start(
        [&](CancelToken& cancel) {
          // Asks the user-interface thread again and again, as a download
          // does, until it is told to stop.
          while (!cancel.Cancelled()) {
            auto text = std::make_shared<std::string>();
            if (dispatcher->Run([text] { *text = "line"; })) {
              ++asked;
            } else {
              ++refused;
              cancel.Sleep(1ms);
            }
          }
        },
        {});
  }
  ASSERT_TRUE(test::WaitFor([&] { return asked > 30; }));
  EXPECT_EQ(threads.Running(), 3u);

  // What the view does before it goes: this thread no longer runs events.
  // Those that ask again are refused at once instead of waiting for it.
  dispatcher->Close();
  EXPECT_TRUE(test::WaitFor([&] { return refused > 0; }));
  auto start = std::chrono::steady_clock::now();
  threads.StopAll();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(threads.Running(), 0u);

  // Requests still queued for it come to nothing, also once it is gone.
  dispatcher.reset();
  QCoreApplication::processEvents();
}

TEST(UiDispatcher, PostedWorkIsDroppedOnceClosed) {
  UiDispatcher dispatcher;
  int ran = 0;
  dispatcher.Post([&] { ++ran; });
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, 1);
  dispatcher.Post([&] { ++ran; });
  dispatcher.Close();
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(dispatcher.Run([&] { ++ran; }));
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace pqv
