#include "frame/socket_wrapper.h"

#include <gmock/gmock.h>
#include <qel/broker/reader.h>

#include <array>
#include <string>

#include "frame/array_writer.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

TEST(ArrayWriter, WritesBigEndianAndCutsAValueWhereTheBufferEnds) {
  std::array<u8, 15> bytes{};
  tArrayWriter writer({bytes.data(), 14});
  i32 failed = -5;
  writer.writeU8(0xEE, failed);

  i32 word = 0;
  writer.writeU32(0x01020304, word);
  writer.writeString("abc", word);
  EXPECT_EQ(word, 0);
  writer.writeU64(0x1112131415161718, word);
  EXPECT_EQ(word, 88800);
  i32 warned = 7;
  writer.writeU16(0xABCD, warned);
  EXPECT_EQ(warned, 7) << "a full buffer keeps the caller's earlier warning";
  EXPECT_EQ(writer.used(), 14U);
  EXPECT_THAT(bytes, ElementsAre(1, 2, 3, 4, 0, 0, 0, 3, 'a', 'b', 'c', 0x11, 0x12, 0x13, 0));
}

TEST(ArrayWriter, WritesAWideStringAsItsUnitCountAndSignedValuesAsTheirBits) {
  std::array<u8, 12> bytes{};
  tArrayWriter writer(bytes);
  i32 word = 0;
  writer.writeWideString(u"\u0102z", word);
  writer.writeI16(-2, word);
  i32 warned = 7;
  writer.writeI8(-1, warned);
  EXPECT_EQ(word, 0);
  EXPECT_EQ(warned, 7) << "a warning does not stop the writer";
  EXPECT_EQ(writer.used(), 11U);
  EXPECT_THAT(bytes, ElementsAre(0, 0, 0, 2, 1, 2, 0, 'z', 0xFF, 0xFE, 0xFF, 0));
}

class SocketWrapper : public testing::Test, public tStatus2KernelSocketWrapper {
 protected:
  static constexpr u8 kUntouched = 0x55;

  void handleCommand(const void* input, u32 inputSize, void* output, u32 outputSize, u32* writtenSize, u32 command,
                     u32 unused, tStatus2& status) override {
    seen = {input, inputSize, output, outputSize, command, unused};
    *writtenSize = inputSize;
    mergeStatus(status, outcome);
  }

  void send(i32 incoming = 0) { call({nullptr, 0, &code, &area}, "abc", 3, &length, 0, 0, incoming); }

  tStatus2 received() {
    tObjectReader reader(area.status);
    tStatus2 status;
    i32 word = 0;
    status.readExternal(reader, word);
    return status;
  }

  struct tSeen {
    const void* input;
    u32 inputSize;
    void* output;
    u32 outputSize;
    u32 command;
    u32 unused;
    bool operator==(const tSeen&) const = default;
  } seen{};
  tStatus2 outcome;
  i32 code = kUntouched;
  u32 length = kUntouched;
  tSocketStatusArea area{.hasStatus = kUntouched};
};

TEST_F(SocketWrapper, SuccessHasNoDetailsToSend) {
  send();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(area.hasStatus, 0);
  EXPECT_EQ(length, 3U);
}

TEST_F(SocketWrapper, TheHandlerGetsRequestReplyAndCommandInTheirPlaces) {
  const char request[] = "abcd";
  u8 reply[8];
  call({reply, sizeof reply, &code, &area}, request, 4, &length, 0x1234, 0x5678, 0);
  EXPECT_EQ(seen, (tSeen{request, 4, reply, 8, 0x1234, 0x5678}));
  EXPECT_EQ(length, 4u);
}

TEST_F(SocketWrapper, IncomingErrorLeavesTheReplyAloneButAWarningReachesTheHandler) {
  send(-5);
  EXPECT_EQ(code, kUntouched);
  EXPECT_EQ(area.hasStatus, kUntouched);
  EXPECT_EQ(length, kUntouched);

  send(7);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(area.hasStatus, 1);
  EXPECT_STREQ(received().getFile(), "tstatus2kernelsocketwrapper");
  EXPECT_EQ(received().getLine(), 92U);
}

TEST_F(SocketWrapper, StatusThatIsCutOffIsNotFlaggedButItsCodeArrives) {
  constexpr size_t kLongestFile = 3068 - 27;  // the rest of the status takes 27 bytes
  for (const size_t fileLength : {kLongestFile, kLongestFile + 1}) {
    releaseStatus2(outcome);
    setTStatus2(outcome, kBadDataSize, {std::string(fileLength, 'f').c_str(), 284});
    send();
    EXPECT_EQ(code, -50005);
    EXPECT_EQ(length, 3U) << "a failed request still says how much it wrote";
    EXPECT_EQ(area.hasStatus, fileLength == kLongestFile);
  }
}

}  // namespace
}  // namespace nQelPellam100
