// The game's wording of content files it cannot use; the reading itself is ReadWholeFile's.
#include "graphics/ContentFile.h"

#include "graphics/GraphicsErrors.h"
#include "graphics/WholeFile.h"

// Every outcome but Read makes exactly one report and then falls through to the empty result, so
// callers only check for a value.
std::optional<std::vector<std::byte>> ReadContentFile(const char* kind, const char* path) {
    std::vector<std::byte> bytes;
    switch (ReadWholeFile(path, bytes)) {
    case WholeFileOutcome::Read:
        return bytes;
    case WholeFileOutcome::CannotOpen:
        ReportGraphicsError("Failed to open the " + std::string(kind) + " file " + path);
        break;
    case WholeFileOutcome::TooLarge:
        ReportContentFileProblem(kind, path, "is too large to read into memory");
        break;
    case WholeFileOutcome::CannotRead:
        ReportGraphicsError("Failed to read the " + std::string(kind) + " file " + path + " whole");
        break;
    }
    return std::nullopt;
}

// For kind "mesh", path "a.mesh" and problem "ends inside its vertices", the report reads "The
// mesh file a.mesh ends inside its vertices".
void ReportContentFileProblem(const char* kind, const char* path, const std::string& problem) {
    ReportGraphicsError("The " + std::string(kind) + " file " + path + " " + problem);
}
