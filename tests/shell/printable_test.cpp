// Outside text as the program shows it on a terminal or in a box: whatever a
// terminal would obey is escaped, byte by byte; any other text, in any script,
// is shown as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/common/printable.h"

namespace deskdig {
namespace {

// text is the raw input; shown is what Printable must return for it.
struct ShownCase {
  const char* what;
  std::string text;
  std::string shown;
};

// Each escaped byte becomes a backslash, an x and two lowercase hex digits. Valid UTF-8 passes
// unchanged unless it encodes a C1 control (U+0080 to U+009F, 0xc2 0x80 to 0xc2 0x9f). Every byte
// of a sequence that is overlong, a surrogate, past U+10FFFF or cut short is escaped. The byte
// after a cut-short sequence is judged afresh, so "\xc2\x1b" escapes both bytes.
TEST(Printable, EscapesWhatATerminalObeysAndNothingElse) {
  const ShownCase cases[] = {
      {"plain text", "wayland-0", "wayland-0"},
      {"a backslash stays, so escaping twice changes nothing", "a\\x1b", "a\\x1b"},
      {"a screen clear and a title", "\x1b[2J\x1b]0;pwned\x07", "\\x1b[2J\\x1b]0;pwned\\x07"},
      {"every C0 control, tab and line breaks too", std::string("\x00\x01\t\n\r\x1f", 6),
       "\\x00\\x01\\x09\\x0a\\x0d\\x1f"},
      {"DEL", "a\x7f" "b", "a\\x7fb"},
      {"C1 controls in UTF-8: the first, CSI, NEL, the last", "\xc2\x80\xc2\x9b\xc2\x85\xc2\x9f",
       "\\xc2\\x80\\xc2\\x9b\\xc2\\x85\\xc2\\x9f"},
      {"the characters around the C1 range", "~\xc2\xa0\xc2\xa9", "~\xc2\xa0\xc2\xa9"},
      {"letters of other scripts and an emoji", "h\xc3\xa9llo \xe2\x82\xac \xe6\x97\xa5 \xf0\x9f\x98\x80",
       "h\xc3\xa9llo \xe2\x82\xac \xe6\x97\xa5 \xf0\x9f\x98\x80"},
      {"lone bytes a Latin-1 terminal takes for C1", "\x9b" "2J\x85", "\\x9b2J\\x85"},
      {"bytes that are never UTF-8", "\xff\xfe\xc0\xc1", "\\xff\\xfe\\xc0\\xc1"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"an overlong C1 control", "\xe0\x82\x9b", "\\xe0\\x82\\x9b"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"a character cut short, then text", "\xe2\x82" "a", "\\xe2\\x82a"},
      {"a character cut short at the end", "a\xf0\x9f\x98", "a\\xf0\\x9f\\x98"},
      {"a lead byte before a control", "\xc2\x1b", "\\xc2\\x1b"},
  };
  for (const ShownCase& c : cases) {
    EXPECT_EQ(Printable(c.text), c.shown) << c.what;
    // Escaping twice changes nothing, because the output holds only printable ASCII and valid
    // non-control UTF-8, and a backslash is never escaped.
    EXPECT_EQ(Printable(c.shown), c.shown) << c.what << ", escaped again";
  }
}

TEST(Printable, ASinkFoldsLineBreaksIntoSpaces) {
  // \n and \r each become one space, so \r\n gives two spaces; other controls such as ESC are
  // still escaped.
  EXPECT_EQ(Printable("two\nlines\r\n\x1b", LineBreaks::AsSpaces), "two lines  \\x1b");
}

// The fatal end's fixed buffer: what fits, never half a character or half an
// escape, and nothing past its room.
TEST(Printable, IntoABufferCutsOnlyBetweenPieces) {
  // room is the most bytes PrintableInto may write; written is what it must write and return.
  struct CutCase {
    std::string text;
    std::size_t room;
    std::string written;
  };
  // A piece is written whole or not at all: a plain byte, a four-byte escape, or a whole
  // character. "a\xc2\x9b" needs 1 + 8 = 9 bytes, so room 8 gives only "a"; "a" plus the euro sign
  // needs 4.
  const CutCase cases[] = {
      {"abc", 3, "abc"},
      {"abc", 2, "ab"},
      {"a\x1b", 4, "a"},
      {"a\x1b", 5, "a\\x1b"},
      {"a\xc2\x9b", 8, "a"},
      {"a\xc2\x9b", 9, "a\\xc2\\x9b"},
      {"a\xe2\x82\xac", 3, "a"},
      {"a\xe2\x82\xac", 4, "a\xe2\x82\xac"},
      {"abc", 0, ""},
  };
  for (const CutCase& c : cases) {
    char buffer[16];
    // The '#' fill shows any write past the room. The buffer's 16 bytes exceed the largest room,
    // 9, so buffer[room] stays in bounds.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const std::size_t written = PrintableInto(c.text, buffer, c.room);
    EXPECT_EQ(std::string_view(buffer, written), c.written) << Printable(c.text) << " into " << c.room;
    EXPECT_EQ(buffer[c.room], '#') << Printable(c.text) << " into " << c.room << ": written past its room";
  }
}

}  // namespace
}  // namespace deskdig
