/*
 * Checks a status that carries the place it arose and a description made of items besides its
 * code, and that these outlast merging, writing, reading and printing. The last test covers the
 * hosted recorder, which collects failed checks and trace lines until a test takes them.
 */
#include <gmock/gmock.h>
#include <qel/broker/reader.h>
#include <qel/status/description.h>

#include "platform/hosted/broker/byte_writer.h"
#include "platform/hosted/status/diagnostics.h"

namespace nQelSarvo100 {
namespace {

using testing::ElementsAre;

tStatus2 describedError() {
  tStatus2 status;
  // A local that is gone when the tests print its item from the returned status, so the status may
  // not rely on it staying alive.
  tStatus2Description description;
  description.addReportItem(kPropertyReportItem, tPropertyIDReportable(0x1316), status);
  status._allocateImplementationObject(-200106, "vedazeduri", "tPLL", 12, &description);
  return status;
}

TEST(StatusLibrary, OriginAndDescriptionSurviveAMergeAndTheWire) {
  tStatus2 sent;
  sent._assign(describedError());
  hosted::tByteWriter writer;
  i32 word = 0;
  sent.writeExternal(writer, word);

  nQelLisk100::tObjectReader reader(writer.bytes());
  tStatus2 received;
  received.readExternal(reader, word);
  EXPECT_EQ(word, 0);
  // The reader has to use up exactly what the writer produced; leftover bytes would mean the two
  // disagree on the layout.
  EXPECT_EQ(reader.remaining(), 0U);
  char text[80];
  received.toString(text, sizeof text);
  EXPECT_STREQ(text, "error -200106 at vedazeduri tPLL:12 (item 43: 0x1316)");
  // Room for six includes the closing zero, so five letters remain.
  received.toString(text, 6);
  EXPECT_STREQ(text, "error");
}

TEST(StatusLibrary, DescriptionCanBeAddedToAnyCodeAndKeepsItsOrigin) {
  tStatus2 bare;
  // Setting the word directly gives a code without details; adding a description, even an empty
  // one, creates them.
  bare.word() = kBadCast;
  EXPECT_FALSE(bare.hasDetails());
  bare.setDescription({});
  EXPECT_NE(bare.getDescription(), nullptr);

  tStatus2 placed = describedError();
  // The new description replaces the old one and its item, while the origin stays.
  placed.setDescription({});
  EXPECT_TRUE(placed.getDescription()->getItems().empty());
  EXPECT_STREQ(placed.getFile(), "tPLL");
}

TEST(StatusLibrary, ChecksAndTraceLinesAreRecorded) {
  // Takes and drops what earlier code may have recorded, so the comparisons below see this test's
  // entries alone.
  hosted::takeFailedChecks();
  hosted::takeTraceLines();
  const tCheck check{tCheckKind::kWarning, "component", 0, "file", 117};
  ASSERT_TRUE(evalCheck(check));
  notificationAction(check, "CHECK(x)");
  continuationAction(check);
  tTrace::getInstance().putPrefix("component", 0, 117, "file", 105, 0).putf("%d", 5).endl();

  EXPECT_THAT(hosted::takeFailedChecks(),
              ElementsAre(testing::FieldsAre(tCheckKind::kWarning, "component", "file", 117, "CHECK(x)", true)));
  EXPECT_THAT(hosted::takeTraceLines(), ElementsAre("[component 117] file:105: 5"));
}

}  // namespace
}  // namespace nQelSarvo100
