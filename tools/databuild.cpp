/*
 * Runs every registered step in name order against one source and one output directory. Registrar
 * objects fill the table during static initialisation, before main walks it.
 */
#include "tools/databuild.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace databuild {

namespace {
std::map<std::string, StepFunction>& Steps() {
    // Built on first call, so a registrar in another source file can use the map whatever order
    // the globals are initialised in.
    static std::map<std::string, StepFunction> steps;
    return steps;
}
} // namespace

StepRegistrar::StepRegistrar(const char* name, StepFunction function) {
    // A later registration under the same name replaces the earlier one.
    Steps()[name] = function;
}

std::string Context::Out(const std::string& windowsName) const {
    std::string name = windowsName;
    // For example, "snd\arms.gpk" becomes "snd/arms.gpk", and the folder "snd" is created under
    // outDir.
    std::replace(name.begin(), name.end(), '\\', '/');
    std::filesystem::path path = std::filesystem::path(outDir) / name;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    return path.string();
}

std::string Context::Source(const std::string& name) const {
    return (std::filesystem::path(sourceDir) / name).string();
}

} // namespace databuild

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zan_databuild SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    databuild::Context context{argv[1], argv[2]};
    databuild::MakeDirectory(context.outDir);
    for (const auto& [name, function] : databuild::Steps()) {
        function(context);
    }
    return 0;
}
