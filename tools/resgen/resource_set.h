// The embedded resources as they are generated, and the assembler and table sources that embed them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

struct GeneratedResource {
    std::string type;  // "BITMAP", "WAVE", "CURSOR", "ICON", "STRING", "CATALOG", "PATCH"
    std::string name;  // empty for a numbered resource
    int id = -1;
    std::vector<std::uint8_t> bytes;
};

class ResourceSet {
public:
    void addNamed(const std::string& type, const std::string& name, std::vector<std::uint8_t> bytes);
    void addNumbered(const std::string& type, int id, std::vector<std::uint8_t> bytes);
    const std::vector<GeneratedResource>& all() const { return resources_; }

    // Writes every resource to outDir/blobs/, then outDir/resources.S (.incbin of each blob) and
    // outDir/resource_table.cpp (the table with names, numbers and sizes). Returns false on any failure.
    bool writeEmbedding(const std::string& outDir) const;

private:
    std::vector<GeneratedResource> resources_;
};

}  // namespace resgen
