/*
 * Builds a type's readable name by demangling it and turning "::" into a dot, falling back to the
 * raw name when demangling fails.
 */
#include "framework/motion/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace singleton_detail {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    std::string dotted;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

}  // namespace singleton_detail
