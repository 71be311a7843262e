// The TQX100 block stream: a TQX100 download held in the window as lines of
// 128-byte blocks, joined back into the instrument's stream of '_' fields.
// Shared by the coordinate conversion and the point-code encoding.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace pqv {

inline constexpr size_t kTqx100BlockSize = 128;

// What the caller's test decides for one line before its block is read.
enum class BlockLine {
  kRead,      // append the line's block (if it has one) to the stream
  kPassOver,  // the line adds nothing; the walk goes on
  kStop,      // end the walk here
};

// Given the line as stored (STX removed, with the CR before its LF), the bytes
// of the field that has begun but not closed yet (empty when none) and where
// the line's first byte stands in the text as given (STX counted).
using BlockLineTest = std::function<BlockLine(std::string_view line, std::string_view open_field,
                                              size_t text_offset)>;
// One closed field, without its '_'; the bytes live only during the call.
using BlockFieldSink = std::function<void(std::string_view field)>;

// True when the text, once every STX is taken out, holds an LF that is not its
// first byte: the least a TQX100 download has. Without one nothing converts.
bool HasTqx100Lines(std::string_view text);

// Walks the lines of the text (STX removed; a line runs to its LF, keeps the CR
// before it, and blank lines and stray CRs between lines are passed over; text
// after the last LF is not read). For each line the test runs first; then the
// first 128 bytes of a line of 128 bytes or more are appended to the stream and
// every field that closes is handed to the sink, in stream order. A field may
// run across any number of blocks. Returns false when the test stopped the walk.
bool ReadTqx100Blocks(std::string_view text, const BlockLineTest& test,
                      const BlockFieldSink& sink);

}  // namespace pqv
