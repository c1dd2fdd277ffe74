#include "tools/built_file_warnings.h"

#include "tools/inspect_findings.h"
#include "tools/name_tail.h"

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

std::optional<std::string> unbindable_name_warning(const std::filesystem::path& output) {
    const posix::Result<void> named = check_tail_name(output.filename().string());
    if (named) return std::nullopt;
    return output.string() +
           ": no player can be bound to this name, so play, snapshot and web refuse the file: " + named.problem();
}

}  // namespace tools
