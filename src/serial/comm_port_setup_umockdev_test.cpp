// The port set-up offers the one USB adapter present when the port's device
// is missing, and opens nothing else.
#include <gtest/gtest.h>

#include "core/cancel_token.h"
#include "core/testing/temp_folder.h"
#include "serial/comm_port_setup.h"
#include "serial/testing/mock_adapters.h"
#include "serial/testing/test_host.h"

namespace pqv {
namespace {

using test::kCh340;
using test::kFtdi;
using test::MockDeviceTree;
using test::ScopedEnv;
using test::TempFolder;

// Keeps each offer as one string, so that a test can compare device and shown text together.
class OfferingHost : public test::RecordingHost {
 public:
  void OfferPortMapping(const std::string& com_name, const std::string& device,
                        const std::string& shown_as) override {
    offers.push_back(com_name + " -> " + device + " | " + shown_as);
  }
  std::vector<std::string> offers;
};

class PortOffer : public ::testing::Test {
 protected:
  // Maps COM1 to a device that does not exist, so the open fails as missing, the one error for
  // which OpenCommPort lists the adapters.
  PortOffer() { config_.Write("Orvantis/pqv120-ports.conf", "COM1=/dev/pqv120-unplugged\n"); }

  std::vector<std::string> OffersOfAFailedOpen() {
    OfferingHost host;
    CancelToken cancel;
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(OpenCommPort(host, cancel), nullptr);
    EXPECT_EQ(host.Notices(), std::vector<std::string>{kNoticeCannotOpenPort});
    return host.offers;
  }

  // Must stay declared before xdg_, which takes its path.
  TempFolder config_;
  ScopedEnv xdg_{"XDG_CONFIG_HOME", config_.Path().c_str()};
  // This variable would take precedence over the mapping, and OpenCommPort makes no offer for a
  // device chosen through it.
  ScopedEnv variable_{"PQV120_COM1", nullptr};
  MockDeviceTree tree_;
};

TEST_F(PortOffer, TheOneAdapterPresentIsOffered) {
  tree_.Plug(kCh340);
  EXPECT_EQ(OffersOfAFailedOpen(),
            std::vector<std::string>{"COM1 -> " + kCh340.by_id +
                                     " | QinHeng Electronics CH340 serial converter (/dev/ttyUSB0)"});
  // An offer alone must leave the user's mapping file as it was.
  EXPECT_EQ(config_.Read("Orvantis/pqv120-ports.conf"), "COM1=/dev/pqv120-unplugged\n");
}

TEST_F(PortOffer, SeveralAdaptersOrNoneAreNotOffered) {
  // No adapter is plugged in yet; the second call below sees two.
  EXPECT_TRUE(OffersOfAFailedOpen().empty());
  tree_.Plug(kCh340);
  tree_.Plug(kFtdi);
  EXPECT_TRUE(OffersOfAFailedOpen().empty());
}

}  // namespace
}  // namespace pqv
