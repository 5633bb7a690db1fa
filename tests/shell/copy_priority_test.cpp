// copy and the priority: the source's priority channel, copied, takes the mark along, so
// channels copied back from a version are as they were; a priority channel emptied by
// a copy stays the priority and is said, as after clear.
#include "files/files_fixture.h"
#include "shell_fixture.h"

namespace {

using shelltest::Shell;

constexpr size_t kRec = 26;

// Channels 1-3 in bank 1, channel 2 the priority; bank 1 enabled.
std::string Memory() {
  filestest::ImageBytes image;
  for (int r = 0; r < 3; ++r) {
    image.Flags(r, zq::FLAG_HAS_FREQ);
    image.Freq(r, 1465200 + 250 * r);
    image.Label(r, "CH" + std::to_string(r + 1));
  }
  std::string bytes = image.str();
  bytes[110 * kRec] = 0x12;  // bank 1 channel 2
  bytes[110 * kRec + 24] = 0x01;
  return bytes;
}

// What a record holds, the change marks aside.
std::string Content(const std::string& image, int record) {
  return image.substr(size_t(record) * kRec, record == 110 ? 1 : 24);
}

TEST_F(Shell, ChannelsCopiedBackFromAVersionAreAsTheyWereThePriorityIncluded) {
  m.WriteFile("FIELD.DAT", Memory());
  ASSERT_EQ(Run({"set", "FIELD", "7", "--frequency", "146.52", "--label", "2M", "--priority"}), 0)
      << err;
  ASSERT_EQ(Run({"copy", "FIELD@1", "1-10", "FIELD"}), 0) << err;
  EXPECT_NE(out.find("priority: channel 7 (bank 1 channel 7) -> channel 2 (bank 1 channel 2)\n"),
            std::string::npos)
      << out;
  std::string file = m.ReadFile("FIELD.DAT");
  for (int r : {0, 1, 2, 6, 110}) EXPECT_EQ(Content(file, r), Content(Memory(), r)) << r;

  // With --at, the priority goes where its channel lands.
  ASSERT_EQ(Run({"copy", "FIELD", "2", "FIELD", "--at", "5"}), 0) << err;
  EXPECT_NE(out.find("priority: channel 2 (bank 1 channel 2) -> channel 5 (bank 1 channel 5)\n"),
            std::string::npos)
      << out;
}

TEST_F(Shell, APriorityChannelEmptiedByACopyIsSaid) {
  m.WriteFile("FIELD.DAT", Memory());
  m.WriteFile("EMPTY.DAT", filestest::ImageBytes().str());  // its priority on an empty channel
  ASSERT_EQ(Run({"copy", "EMPTY", "1-2", "FIELD"}), 0) << err;
  EXPECT_NE(err.find("the priority channel, channel 2 (bank 1 channel 2), is empty now"),
            std::string::npos)
      << err;
  EXPECT_EQ(out.find("priority:"), std::string::npos) << out;
  EXPECT_EQ(Content(m.ReadFile("FIELD.DAT"), 110), Content(Memory(), 110));
}

}  // namespace
