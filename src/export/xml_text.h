// Text put into XML (KML, LandXML): UTF-8 with the characters XML gives a
// meaning escaped, in element text and in attributes alike.
#pragma once

#include <string>
#include <string_view>

namespace pqv {

std::string XmlEscaped(std::string_view utf8);

}  // namespace pqv
