#pragma once

#include <string>

namespace desktop {

/// A function of a module that lies beside the program, which stays loaded for as long as the
/// program runs; none, with the reason in `failure`, when it cannot be had. Any thread may call it.
void* ModuleFunction(const char* module, const char* function, std::string& failure);

}  // namespace desktop
