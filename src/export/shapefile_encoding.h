// How a Shapefile's names and codes are to be read when it does not say so
// in a .cpg file: older programs on a Chinese PC wrote code page 936 and at
// most the language byte of the DBF.
#pragma once

#include <string>

namespace pqv {

// True when GDAL is to be left to decode the text (a .cpg beside the file, or
// a language byte in the DBF's header that names a code page); false when
// the file says nothing: then its text is to be taken as UTF-8 where it is,
// else as code page 936.
bool ShapefileSaysItsEncoding(const std::string& shp_path);

}  // namespace pqv
