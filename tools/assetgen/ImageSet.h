#ifndef ASSETGEN_IMAGESET_H
#define ASSETGEN_IMAGESET_H

#include "Image.h"

#include <string>
#include <vector>

// Every picture of the game under its file name in Assets/img.
class ImageSet {
public:
    ImageSet();

    const Image& get(const std::string& file) const;
    // Writes each picture (PNG, or JPEG for .jpg names) into the folder.
    void writeTo(const std::string& folder) const;

private:
    struct Entry {
        std::string file;
        Image image;
    };
    std::vector<Entry> m_entries;
};

#endif
