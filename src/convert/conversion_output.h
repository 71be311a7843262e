// The text a conversion writes, and what in it the uploads would read
// otherwise than the conversion meant. A conversion runs twice: the first run
// measures its output, the second writes it into a text of exactly that size,
// so that the output costs its own bytes and nothing more.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "convert/conversion_result.h"

namespace pqv {

class ConversionOutput {
 public:
  // How the uploads read a copied field back.
  enum class Reading {
    kWord,      // a word between commas (name, code): a comma or a space inside breaks it
    kWholeText, // everything to the line end (a point code's text)
  };

  // Bytes copied from the data into a field: a byte that frames records or
  // ends a text (STX, ETX, EOT, CR, LF, NUL) is noted, and so, for a word, is a
  // comma or a space between its other bytes.
  void Copied(std::string_view bytes, const Text& what, Reading reading);
  // A number copied as its text: noted as a copied word, and when it reads as
  // infinity or NaN.
  void CopiedNumber(std::string_view text, const Text& what);
  // A number written with "%.<decimals>f": noted when it is infinity or NaN.
  void Number(double value, int decimals, const Text& what);
  // The conversion's own bytes.
  void Written(std::string_view bytes);
  // Ends the line with CR LF.
  void EndLine();

  std::size_t Lines() const { return lines_; }

 private:
  friend ConversionResult RunConversion(const std::function<std::string(ConversionOutput&)>&);
  void Note(std::string reason);

  std::string* text_ = nullptr;  // null while measuring
  LineNotes* notes_ = nullptr;   // null while measuring
  std::size_t size_ = 0;
  std::size_t lines_ = 0;        // lines ended
};

// Runs convert twice (it returns the failure message, or nothing when it
// converted): once measuring, and when it converted once more writing.
ConversionResult RunConversion(const std::function<std::string(ConversionOutput& out)>& convert);

}  // namespace pqv
