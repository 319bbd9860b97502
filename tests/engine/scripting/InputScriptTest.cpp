// The input-script parser: every command, comments and blank lines, and errors with their lines.
#include "engine/scripting/InputScript.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Kind = InputScript::Kind;

// Feeds script text to the parser and checks the commands it returns, or the error when it returns
// none. Parsing is all or nothing: a single bad line yields no script, only a line number and a
// message. No application runs here, so the tests need neither a scene nor a fixture.
TEST(InputScriptTest, ParsesEveryCommand) {
  const auto script = InputScript::parse(
      "# a comment line\n"
      "wait 1.5\n"
      "\n"
      "tap 320 568   # trailing comment\n"
      "tap-node 106/107/Tap Btn\n"
      "drag 10 20 30 40 0.5\r\n"
      "  key back\n"
      "wheel 320 500 -2.5\n"
      "background\n"
      "clock +600\n"
      "clock -30\n"
      "foreground\n"
      "screenshot out dir/shot.png\n"
      "quit");
  ASSERT_TRUE(script);
  const auto& c = script->commands();
  // Fourteen lines less one comment and one blank line.
  ASSERT_EQ(c.size(), 12u);

  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_EQ(c[0].seconds, 1.5);
  // Lines are counted from 1 and include comments and blank lines, so an error can be found in the
  // file as written.
  EXPECT_EQ(c[0].line, 2);

  EXPECT_EQ(c[1].kind, Kind::Tap);
  EXPECT_EQ(c[1].from, Vec2(320, 568));
  EXPECT_EQ(c[1].line, 4);

  EXPECT_EQ(c[2].kind, Kind::TapNode);
  EXPECT_EQ(c[2].text, "106/107/Tap Btn");

  EXPECT_EQ(c[3].kind, Kind::Drag);
  EXPECT_EQ(c[3].from, Vec2(10, 20));
  EXPECT_EQ(c[3].to, Vec2(30, 40));
  // This line ends in "\r\n"; the carriage return must not spoil the last number.
  EXPECT_EQ(c[3].seconds, 0.5);

  EXPECT_EQ(c[4].kind, Kind::Key);
  EXPECT_EQ(c[4].key, KeyCode::BACK);
  EXPECT_EQ(c[5].kind, Kind::Wheel);
  EXPECT_EQ(c[5].from, Vec2(320, 500));
  EXPECT_EQ(c[5].notches, -2.5);
  EXPECT_EQ(c[6].kind, Kind::Background);
  EXPECT_EQ(c[7].kind, Kind::Clock);
  EXPECT_EQ(c[7].seconds, 600);
  // Clock steps and wheel notches may be negative, while a negative wait is refused (see the error
  // cases below).
  EXPECT_EQ(c[8].seconds, -30);
  EXPECT_EQ(c[9].kind, Kind::Foreground);
  EXPECT_EQ(c[10].kind, Kind::Screenshot);
  EXPECT_EQ(c[10].text, "out dir/shot.png");
  EXPECT_EQ(c[11].kind, Kind::Quit);
  EXPECT_EQ(c[11].line, 14);
}

TEST(InputScriptTest, AnEmptyScriptHasNoCommands) {
  const auto script = InputScript::parse("\n# nothing\n   \n");
  ASSERT_TRUE(script);
  EXPECT_TRUE(script->commands().empty());
}

TEST(InputScriptTest, ReportsTheFirstBadLine) {
  struct Case {
    const char* text;
    int line;
    const char* messagePart;
  };
  // The last case has two bad lines, 2 and 3, and the first one is reported. "1e999" has the form
  // of a number but is too large for a double.
  const Case cases[] = {
      {"wait 1\njump 3\n", 2, "unknown command: jump"},
      {"wait 1\n\nwait abc\n", 3, "wait"},
      {"wait -1", 1, "wait"},
      {"tap 10", 1, "tap X Y"},
      {"tap 10 20 30", 1, "tap X Y"},
      {"tap 10 1e999", 1, "tap"},
      {"tap-node", 1, "tap-node"},
      {"tap-node 106//TapBtn", 1, "tap-node"},
      {"tap-node 106/", 1, "tap-node"},
      {"drag 1 2 3 4", 1, "drag"},
      {"drag 1 2 3 4 x", 1, "drag"},
      {"key home", 1, "key back"},
      {"key", 1, "key back"},
      {"key 12", 1, "key back"},
      {"wheel 320 500", 1, "wheel X Y NOTCHES"},
      {"# ok\nbackground now", 2, "background"},
      {"clock soon", 1, "clock"},
      {"screenshot", 1, "screenshot"},
      {"wait 1\nquit 0\nbogus", 2, "quit"},
  };
  for (const auto& c : cases) {
    // A fresh error for each case, so values from the previous one cannot satisfy the checks.
    InputScript::Error error;
    EXPECT_FALSE(InputScript::parse(c.text, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << c.text << " -> " << error.message;
  }
}

TEST(InputScriptTest, AMissingFileIsAnError) {
  InputScript::Error error;
  EXPECT_FALSE(InputScript::load("/nonexistent/script.txt", &error));
  EXPECT_EQ(error.line, 0);
  EXPECT_NE(error.message.find("/nonexistent/script.txt"), std::string::npos);
}

}  // namespace
}  // namespace engine
