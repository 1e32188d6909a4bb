#include "logger/exports/export_fields.h"

namespace zk {

std::uint64_t ContactFrequencyHz(const ContactFrequencies& frequencies, const QsoLog& log, int q) {
  const std::uint64_t hz = frequencies.At(q);
  const BandEdges& edges = band_edges[static_cast<std::size_t>(BandIndex(log.Slot(q).band.view()))];
  if (hz == 0 || hz < std::uint64_t{edges.low_khz} * 1000 || hz > std::uint64_t{edges.high_khz} * 1000) return 0;
  return hz;
}

}  // namespace zk
