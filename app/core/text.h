#pragma once

#include <string>
#include <string_view>

// Case and white space of the words the data and the feeds give, in ASCII only: the bytes of any other
// character (UTF-8 included) are kept as they are, whatever the locale.
namespace text {

std::string lower(std::string_view s);
std::string upper(std::string_view s);
// Without the leading and trailing ASCII white space (space, \t, \n, \v, \f, \r).
std::string_view trim(std::string_view s);

}  // namespace text
