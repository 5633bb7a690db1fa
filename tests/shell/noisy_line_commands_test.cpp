// receive --verify and verify on a noisy line: a flipped bit never reaches the file
// without a word, while a plain receive takes it as it comes.
#include <filesystem>

#include "files/files_fixture.h"
#include "radio/link.h"
#include "shell_fixture.h"

namespace {

using shelltest::Shell;

std::string Memory() {
  filestest::ImageBytes image;
  for (int r = 0; r < 100; ++r) {
    image.Flags(r, zq::FLAG_HAS_FREQ);
    image.Freq(r, 1465200 + 250 * r);
    image.Label(r, "NOISE " + std::to_string(r));
  }
  return image.str();
}

class NoisyLine : public Shell {
 protected:
  // What a receive on a clean line stores.
  std::string clean;
  void SetUp() override {
    Shell::SetUp();
    m.WriteFile("FIELD.DAT", Memory());
    EXPECT_EQ(Run({"send", "FIELD"}), 0) << err;
    EXPECT_EQ(Run({"receive", "CLEAN"}), 0) << err;
    clean = m.ReadFile("CLEAN.DAT");
  }
  // One receive with this seed; true when it said it succeeded.
  bool Receive(bool verify, uint64_t seed, const std::string& name) {
    radio.faults.noise = 0.002;
    radio.faults.noiseSeed = seed;
    std::vector<std::string> args = {"receive", name};
    if (verify) args.insert(args.begin() + 1, "--verify");
    int status = Run(args);
    radio.faults.noise = 0;
    EXPECT_TRUE(status == 0 || status == 1) << err;
    return status == 0;
  }
};

TEST_F(NoisyLine, AVerifiedReceiveNeverKeepsAWrongMemoryAPlainOneDoes) {
  int plainWrong = 0, verifiedDone = 0, verifiedRefused = 0, repeated = 0;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    if (Receive(false, seed, "PLAIN") && m.ReadFile("PLAIN.DAT") != clean) ++plainWrong;
    std::filesystem::remove(m.dir + "/PLAIN.DAT");

    if (Receive(true, seed, "CHECKED")) {
      ++verifiedDone;
      EXPECT_TRUE(m.ReadFile("CHECKED.DAT") == clean) << "a wrong memory kept without a word";
      repeated += err.find("read(s) were repeated until two reads") != std::string::npos;
    } else {
      ++verifiedRefused;
      EXPECT_FALSE(std::filesystem::exists(m.dir + "/CHECKED.DAT")) << err;
      EXPECT_NE(err.find("CHECKED.DAT was not made"), std::string::npos) << err;
    }
    std::filesystem::remove(m.dir + "/CHECKED.DAT");
  }
  EXPECT_GT(plainWrong, 0) << "the noise must be able to fool a plain receive";
  EXPECT_GT(verifiedDone, 0);
  EXPECT_GT(repeated, 0) << "noise that was found and read past is said";
}

TEST_F(NoisyLine, RecordsThatNeverReadAlikeAreNamedAndTheFileStays) {
  // Every answer byte comes back flipped somewhere: no two reads agree.
  radio.faults.noise = 0.05;
  radio.faults.noiseSeed = 3;
  m.WriteFile("KEPT.DAT", clean);
  EXPECT_EQ(Run({"receive", "--verify", "KEPT"}), 1) << err;
  EXPECT_TRUE(m.ReadFile("KEPT.DAT") == clean);
  // The lock lives in the memory's hidden folder; no version may.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(m.dir + "/.history/KEPT", ec)) {
    EXPECT_NE(e.path().extension(), ".DAT") << "nothing replaced: " << e.path();
  }
  EXPECT_NE(err.find("the line is noisy: 4 record(s) read differently each of 6 times: "
                     "Bank 1 channel 1, Bank 1 channel 2, "),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("KEPT.DAT is as it was"), std::string::npos) << err;

  EXPECT_EQ(Run({"verify", "FIELD"}), 2) << err;
  EXPECT_EQ(out, "") << "noise is no difference";
}

TEST_F(NoisyLine, AReadBackOnANoisyLineNamesNoDifferenceThatIsNotThere) {
  // FIELD was sent on a clean line; an update with nothing to send reads it all back.
  ASSERT_EQ(Run({"update", "FIELD"}), 0) << err;
  int readAgain = 0;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    radio.faults.noise = 0.002;
    radio.faults.noiseSeed = seed;
    int status = Run({"update", "--verify", "FIELD"});
    radio.faults.noise = 0;
    EXPECT_EQ(out.find(" sent "), std::string::npos) << "a difference made of noise: " << out;
    EXPECT_EQ(err.find("field(s) other than"), std::string::npos) << err;
    if (status == 0 && out.find("nothing to send") != std::string::npos) {
      readAgain += err.find("read as sent twice when read again") != std::string::npos;
    }
    // Whatever the noise did to the link, the radio still holds FIELD.
    EXPECT_EQ(Run({"verify", "FIELD"}), 0) << err;
  }
  EXPECT_GT(readAgain, 0) << "noise in the read back was met and read past";
}

TEST_F(NoisyLine, AVerifiedReceiveTellsEveryLinkFaultAsAPlainOneDoes) {
  struct Case {
    const char* fault;
    const char* message;
  } cases[] = {
      {"silent radio", "Attempting to link to radio... Unsuccessful!"},
      {"bad header", "Improper radio response!"},
      {"short answer", "Improper radio response!"},
      {"pulled cable", "Radio link failed!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    radio = virtualradio::Radio();
    std::string f = c.fault;
    if (f == "silent radio") radio.faults.noAnswer = true;
    if (f == "bad header") radio.faults.badPriority = true;
    if (f == "short answer") radio.faults.shortAnswer = true;
    if (f == "pulled cable") radio.faults.silentAfter = 1 + 3 * 40;
    m.WriteFile("KEPT.DAT", clean);
    EXPECT_EQ(Run({"receive", "--verify", "KEPT"}), 1) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(err.find("the line is noisy"), std::string::npos) << "no noise here: " << err;
    EXPECT_NE(err.find("KEPT.DAT is as it was"), std::string::npos) << err;
    EXPECT_TRUE(m.ReadFile("KEPT.DAT") == clean);
    EXPECT_EQ(zq::LinkOpen, 0);
  }
}

}  // namespace
