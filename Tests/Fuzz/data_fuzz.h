#pragma once
// Shared by the data_* fuzz targets. A mutated trailer-carrying file almost always fails its digest,
// which would keep the fuzzer out of the body parser; so each input is tried as it is and, for the
// kinds with a trailer, once more as a body closed by a freshly computed trailer (as a forger would).

#include <cstdint>
#include <vector>

#include "Data/DataFile.h"
#include "FuzzTestSupport.h"

namespace kv::fuzz {

template <class Fn>
void asIsAndForged(const uint8_t* data, size_t size, DigestKind kind, Fn parse) {
  std::vector<uint8_t> asIs(data, data + size);
  parse(asIs);
  std::vector<uint8_t> forged(data, data + size);
  appendTrailer(forged, kind);
  parse(forged);
}

}  // namespace kv::fuzz
