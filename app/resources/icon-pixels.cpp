// Build step of the Linux program: turns the icon's pictures into the
// pixels an X11 window carries as its icon (_NET_WM_ICON), so that the
// program sends them as they are, with no image decoding at run time.
//
//   icon-pixels OUTPUT PICTURE...
//
// OUTPUT holds, for each picture in turn, its width, its height, then its
// pixels row by row, all as 32-bit numbers in this machine's byte order;
// a pixel is 0xAARRGGBB, not premultiplied.
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT PICTURE...\n", argv[0]);
        return 2;
    }
    std::vector<std::uint32_t> pixels;
    for (int i = 2; i < argc; ++i) {
        const QImage picture =
            QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32);
        if (picture.isNull()) {
            std::fprintf(stderr, "%s: cannot read the picture %s\n", argv[0], argv[i]);
            return 1;
        }
        pixels.push_back(static_cast<std::uint32_t>(picture.width()));
        pixels.push_back(static_cast<std::uint32_t>(picture.height()));
        for (int y = 0; y < picture.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
            pixels.insert(pixels.end(), row, row + picture.width());
        }
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr ||
        std::fwrite(pixels.data(), sizeof pixels[0], pixels.size(), out) != pixels.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
