#include "tools/built_file_warnings.h"

#include "tools/inspect_findings.h"

namespace tools {

std::vector<std::string> built_file_warnings(const authoring::ManifestBuild& manifest,
                                             std::span<const std::uint8_t> file) {
    std::vector<std::string> warnings;
    for (const Finding& finding : presentation_findings(file)) {
        if (!finding.is_warning()) continue;
        warnings.push_back((manifest.locate ? manifest.locate(finding.field) : finding.field + ": ") + finding.text);
    }
    return warnings;
}

}  // namespace tools
