#include "tools/built_file_warnings.h"

#include "tools/inspect.h"

namespace tools {

std::vector<std::string> built_file_warnings(const authoring::ManifestBuild& manifest,
                                             std::span<const std::uint8_t> file) {
    std::vector<std::string> warnings;
    for (const PresentationWarning& warning : presentation_warnings(file)) {
        warnings.push_back((manifest.locate ? manifest.locate(warning.field) : warning.field + ": ") + warning.text);
    }
    return warnings;
}

}  // namespace tools
