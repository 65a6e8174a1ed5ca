// The notice loader on arbitrary bytes (a download): never crashes, and a refused buffer leaves
// the notice and its flag exactly as they were.
#include "Data/TextData.h"
#include "FuzzTestSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TextData* texts = TextData::GetInstance();
  std::string body = texts->GetNoticeString(), title = texts->GetNoticeTitleString();
  bool flag = texts->IsNewNotice();
  if (!texts->LoadNoticeData(data, size)) {
    KV_FUZZ_CHECK(texts->GetNoticeString() == body && texts->GetNoticeTitleString() == title);
    KV_FUZZ_CHECK(texts->IsNewNotice() == flag);
  } else {
    KV_FUZZ_CHECK(texts->IsNewNotice());
  }
  kv::Size board = texts->GetNoticeBoardSize();
  KV_FUZZ_CHECK(board.width > 0 && board.height > 0);
  return 0;
}
