// The desktop game's screenshot file.
#include "app/desktop/screenshot.h"

#include <cstdint>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>  // the screenshot PNG

namespace zy::desktop {

bool writeScreenshot(const std::string& path, GlTarget& target, int w, int h) {
    std::vector<uint8_t> rgb = target.readRgb();
    stbi_flip_vertically_on_write(1);  // GL's rows run bottom up
    return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

}  // namespace zy::desktop
