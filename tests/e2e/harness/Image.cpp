#include "tests/e2e/harness/Image.h"

#include "tests/e2e/harness/Process.h"
#include "tests/e2e/harness/Support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace e2e {

Image::Image(int width, int height, std::uint32_t fill)
    : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, fill)
{
}

Image Image::Crop(int x, int y, int width, int height) const
{
    if (x < 0 || y < 0 || x + width > Width || y + height > Height)
        Fail("crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
             std::to_string(x) + "+" + std::to_string(y) + " outside a " + std::to_string(Width) +
             "x" + std::to_string(Height) + " image");
    Image part(width, height);
    for (int row = 0; row < height; ++row)
        std::copy_n(&Pixels[static_cast<std::size_t>(y + row) * Width + x], width,
                    &part.Pixels[static_cast<std::size_t>(row) * width]);
    return part;
}

void Image::WritePpm(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << Width << ' ' << Height << "\n255\n";
    std::vector<char> bytes;
    bytes.reserve(Pixels.size() * 3);
    for (const std::uint32_t p : Pixels) {
        bytes.push_back(static_cast<char>(p >> 16));
        bytes.push_back(static_cast<char>(p >> 8));
        bytes.push_back(static_cast<char>(p));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("cannot write " + path);
}

Image Image::ReadPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0)
        Fail("not a binary 8-bit PPM: " + path);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in)
        Fail("truncated PPM: " + path);
    Image image(width, height);
    for (std::size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = Rgb(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
    return image;
}

std::string Image::SavePng(const std::string& path) const
{
    const std::string ppm = path + ".ppm";
    WritePpm(ppm);
    const int status = RunCommand({"convert", ppm, path}, EnvironmentWith({}), 60s);
    std::filesystem::remove(ppm);
    return status == 0 ? path : std::string();
}

}  // namespace e2e
