// The trailer check and the bounded reader on arbitrary bytes: no read leaves the buffer, a
// failed reader stays failed and returns zeros.
#include "Data/DataFile.h"
#include "Data/FileDataReader.h"
#include "FuzzTestSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  verifyTrailer(data, size, DigestKind::Plain);
  verifyTrailer(data, size, DigestKind::Scrambled);
  // The input drives the reader: each byte picks the next read.
  FileDataReader ops(data, size / 2);
  FileDataReader r(data + size / 2, size - size / 2);
  while (!ops.isEndOfFile()) {
    switch (ops.readByte() % 8) {
      case 0: r.readInt(); break;
      case 1: r.readFloat(); break;
      case 2: r.readShort(); break;
      case 3: r.readByte(); break;
      case 4: r.readString(static_cast<int8_t>(ops.readByte())); break;
      case 5: r.readStringEncode(ops.readByte(), 0xA7); break;
      case 6: r.readLine(); break;
      case 7: r.readIntList(); break;
    }
    KV_FUZZ_CHECK(r.position() <= size - size / 2);
    if (r.failed()) {
      size_t stuck = r.position();
      KV_FUZZ_CHECK(r.readInt() == 0 && r.readString(1).empty() && r.position() == stuck);
    }
  }
  return 0;
}
