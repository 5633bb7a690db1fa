// F1 and F7 from the main screen, across runs of the whole program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "files_fixture.h"
#include "mainscreen/main_loop.h"

namespace {

using filestest::ImageBytes;

enum : uint8_t { kF1 = 59, kF6 = 64, kF7 = 65, kUp = 72, kRight = 77, kDown = 80 };

// A memory whose every channel label names the file, so the screen shows which one.
std::string Named(const std::string& name) {
  ImageBytes image;
  for (int i = 0; i < 100; ++i) image.Label(i, name + std::to_string(i));
  return image.str();
}

std::string CfgName(const std::string& cfg) { return cfg.substr(2, 8); }

TEST(ProgramFiles, ChosenFileIsShownAtTheSameChannelAndOpensAtTheNextStart) {
  test::TestMachine m;
  m.WriteFile("AIR.DAT", Named("AIRCH"));
  m.WriteFile("FIELD.DAT", Named("FIELDCH"));
  m.WriteFile("DEFAULT.DAT", Named("DEFCH"));
  m.host.Ext(kDown);
  m.host.Ext(kDown);
  m.host.Ext(kF7);
  m.host.Ext(kUp);  // the list holds AIR, DEFAULT, FIELD; DEFAULT is current
  m.host.Keys("\r");
  m.host.Then([] {
    EXPECT_EQ(zq::CurrentChannel, 2);
    EXPECT_EQ(zq::CurrentBank, 0);
    const std::string screen = test::ScreenText();
    EXPECT_NE(screen.find("AIRCH2"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("DEFCH"), std::string::npos) << screen;
  });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(CfgName(m.ReadFile("ZQ5270.CFG")), std::string("AIR\0\0\0\0\0", 8));

  m.Reboot();
  m.host.Then([] { EXPECT_NE(test::ScreenText().find("AIRCH0"), std::string::npos); });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
}

TEST(ProgramFiles, DeletingTheCurrentFileShowsTheDefaults) {
  test::TestMachine m;
  m.WriteFile("DEFAULT.DAT", Named("DEFCH"));
  m.WriteFile("OTHER.DAT", Named("OTHERCH"));
  m.host.Ext(kF7);
  m.host.Ext(kF6);
  m.host.Keys("y\x1b");
  m.host.Then([] {
    const std::string screen = test::ScreenText();
    EXPECT_EQ(screen.find("DEFCH"), std::string::npos) << screen;
    EXPECT_NE(screen.find("BANK 1"), std::string::npos) << screen;
  });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_FALSE(m.FileExists("DEFAULT.DAT"));
  EXPECT_TRUE(m.FileExists("OTHER.DAT"));
}

TEST(ProgramFiles, SettingsChangedInThePanelAreWrittenAtExit) {
  test::TestMachine m;
  m.host.Ext(kF1);
  m.host.Ext(kRight);  // COM2
  m.host.Then([] { EXPECT_EQ(test::RowText(21, 46, 51), " COM2 "); });
  m.host.Ext(kDown);
  m.host.Ext(kRight);  // unlock off
  m.host.Ext(kDown);
  m.host.Ext(kRight);  // LF insert on
  m.host.Keys("\x1b");
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  const std::string cfg = m.ReadFile("ZQ5270.CFG");
  ASSERT_EQ(cfg.size(), 10u);
  EXPECT_EQ(uint8_t(cfg[1]), 0x21);
}

TEST(ProgramFiles, EachUnsavedMemoryIsKeptInACopyOfItsOwn) {
  test::TestMachine m;
  m.WriteFile("DEFAULT.DAT", Named("DEFCH"));
  ::chmod((m.dir + "/DEFAULT.DAT").c_str(), 0444);  // cannot be saved into
  m.WriteFile("AIR.DAT", Named("AIRCH"));
  // Twice: edit DEFAULT, then F7 to AIR, listed above it.
  for (char edit : {'#', '%'}) {
    m.host.Then([edit] {  // an edit to keep
      zq::MemoryImage[0].Label[0] = edit;
      zq::ImageChanged = 1;
    });
    m.host.Ext(kF7);
    m.host.Ext(kUp);
    m.host.Keys("\r");
    std::string copy = edit == '#' ? "/DEFAULT.SAV " : "/DEFAULT.S01 ";
    m.host.Then([&m, copy] {
      EXPECT_EQ(test::RowText(23, 12, 80).rfind("Unsaved memory kept in " + m.dir + copy), 0u)
          << test::RowText(23);
      EXPECT_NE(test::ScreenText().find("AIRCH0"), std::string::npos);
      EXPECT_EQ(zq::ImageChanged, 0);  // AIR is as on disk
    });
    m.host.Ext(kF7);  // back to DEFAULT: AIR was not changed, so no copy of it
    m.host.Keys("default\r");
  }
  m.host.Keys("\x1b");
  // Neither edit is where it belongs: the status and standard error say so.
  EXPECT_EQ(m.Run(), 2);
  std::string failed =
      "Could not write the memory file C:\\DEFAULT.DAT (" + m.dir + "/DEFAULT.DAT).\n";
  EXPECT_EQ(m.host.err, failed + "The unsaved memory was kept in " + m.dir + "/DEFAULT.SAV.\n" +
                            failed + "The unsaved memory was kept in " + m.dir + "/DEFAULT.S01.\n");
  EXPECT_EQ(m.ReadFile("DEFAULT.SAV")[8], '#');
  EXPECT_EQ(m.ReadFile("DEFAULT.S01")[8], '%');
  EXPECT_FALSE(m.FileExists("AIR.SAV"));
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), Named("DEFCH"));
}

}  // namespace
